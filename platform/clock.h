#pragma once
// Millisecond clock and sleep. Tests and replays can put a clock of their own
// in place of the system one.

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary origin; wraps after 2^32 ms. Only ever
// subtract two values.
int32_t TickCount();

// Returns at once for a negative argument.
void SleepMilliseconds(int32_t ms);

// A replacement clock: `tick` answers TickCount, `sleep` stands in for the
// real sleep (a fake clock usually advances itself there). Passing empty
// functions restores the system clock.
struct ClockOverride {
  std::function<uint32_t()> tick;
  std::function<void(int32_t)> sleep;
};
void SetClockOverride(ClockOverride clock);
