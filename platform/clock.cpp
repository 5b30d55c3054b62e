/*
 * Answers ticks and sleeps from the system steady clock unless a ClockOverride supplies its own
 * functions, which are checked again on every call.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {

ClockOverride& Override() {
  static ClockOverride clock;
  return clock;
}

uint32_t SystemTicks() {
  using namespace std::chrono;
  const auto now = steady_clock::now().time_since_epoch();
  // The millisecond count is truncated to 32 bits, hence the wrap.
  return static_cast<uint32_t>(duration_cast<milliseconds>(now).count());
}

}  // namespace

int32_t TickCount() {
  const auto& clock = Override();
  return static_cast<int32_t>(clock.tick ? clock.tick() : SystemTicks());
}

void SleepMilliseconds(int32_t ms) {
  if (ms < 0) return;
  const auto& clock = Override();
  if (clock.sleep) {
    clock.sleep(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetClockOverride(ClockOverride clock) {
  Override() = std::move(clock);
}
