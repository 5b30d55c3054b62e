#pragma once
// A run's frame readings as a recording keeps them: for each frame, what
// changed since the reading before (so an idle frame costs nothing), and
// back again.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "game/playfield/frame_input.h"

enum class InputItem : uint8_t {
  kKeyDown,  // index: the key
  kKeyUp,
  kKeyPresses,  // value: how many
  kMouseDown,   // index: the button
  kMouseUp,
  kMousePresses,
  kPointer,  // index 0 x, 1 y; value: where
  kWheel,
  kPadAxis,  // index: the axis; value: the float's bits
  kPadHat,
  kPadDown,  // index: the button
  kPadUp,
  kPadPresses,
  kSuspended,  // value 0 or 1
  kQuit,       // value: how many requests
};

// Frames fit 32 bits (a recording is bounded to a day of them), so a change
// takes 12 bytes.
struct InputChange {
  int32_t frame = 0;
  InputItem item = InputItem::kKeyDown;
  uint8_t index = 0;
  int32_t value = 0;

  bool operator==(const InputChange&) const = default;
};

// Appends what turns `before` into `after` at `frame`: the state that
// differs, and every press and request `after` holds.
void append_changes(const InputReading& before, const InputReading& after, int32_t frame,
                    std::deque<InputChange>& out);
// False when the change cannot apply to a reading (an index out of range).
bool valid_change(const InputChange& change);
void apply_change(const InputChange& change, InputReading& reading);

// The readings of a recording, frame by frame, in order.
class InputChangePlayer {
 public:
  explicit InputChangePlayer(const std::deque<InputChange>& changes) : changes_(&changes) {}
  // The reading of `frame`: the state so far with the frame's changes, and
  // only its own presses. Frames are asked for in increasing order.
  InputReading reading(int64_t frame);

 private:
  const std::deque<InputChange>* changes_;
  size_t next_ = 0;
  InputReading state_;
};

// The recorded frames from `first` to `last`, renumbered from 0; the first
// carries the whole state reached before it and, besides its own presses,
// those of `waiting` (presses read earlier that no one had taken yet).
std::deque<InputChange> cut_changes(const std::deque<InputChange>& changes, int64_t first,
                                    int64_t last, const InputReading& waiting = {});
