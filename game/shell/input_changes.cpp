/*
 * Turns pairs of input readings into lists of changes, and plays such lists back into readings.
 * append_changes compares two readings field by field and emits the state that moved, plus every
 * press the newer one holds. apply_change undoes this for one change, and InputChangePlayer walks
 * a list in frame order, keeping a running reading. cut_changes uses the player to rebuild the
 * state at a chosen frame and emits a new list renumbered from there.
 */
#include "game/shell/input_changes.h"

#include <bit>
#include <cstddef>

namespace {

void add(std::deque<InputChange>& out, int32_t frame, InputItem item, int index, int32_t value) {
  // The index is narrowed to uint8_t; valid_change checks it against index_limit when the change
  // is applied.
  out.push_back({frame, item, static_cast<uint8_t>(index), value});
}

template <size_t N>
void append_buttons(const std::array<bool, N>& before, const std::array<bool, N>& after,
                    const std::array<int32_t, N>& presses, InputItem down, InputItem up,
                    InputItem pressed, int32_t frame, std::deque<InputChange>& out) {
  for (size_t i = 0; i < N; ++i) {
    // Held state emits down or up only when it flips. Presses are counts held by one reading
    // alone, so they are emitted whenever nonzero, whatever `before` had.
    if (before[i] != after[i]) add(out, frame, after[i] ? down : up, static_cast<int>(i), 0);
    if (presses[i] != 0) add(out, frame, pressed, static_cast<int>(i), presses[i]);
  }
}

std::array<bool, kPadButtons> pad_bits(uint32_t buttons) {
  std::array<bool, kPadButtons> bits{};
  // Bit b of the mask is button b, so pad buttons go through the same per-button comparison as
  // keys and mouse buttons.
  for (int b = 0; b < kPadButtons; ++b) bits[b] = ((buttons >> b) & 1u) != 0;
  return bits;
}

void set_bit(uint32_t& bits, int index, bool on) {
  if (on) {
    bits |= 1u << index;
  } else {
    bits &= ~(1u << index);
  }
}

int index_limit(InputItem item) {
  switch (item) {
    case InputItem::kKeyDown:
    case InputItem::kKeyUp:
    case InputItem::kKeyPresses:
      return kInputKeys;
    case InputItem::kMouseDown:
    case InputItem::kMouseUp:
    case InputItem::kMousePresses:
      return kInputMouseButtons;
    case InputItem::kPointer:
      return 2;
    case InputItem::kPadAxis:
      return kPadAxes;
    case InputItem::kPadDown:
    case InputItem::kPadUp:
    case InputItem::kPadPresses:
      return kPadButtons;
    default:
      // Wheel, hat, suspended and quit have a single slot, so only index 0 is valid for them.
      return 1;
  }
}

}  // namespace

void append_changes(const InputReading& before, const InputReading& after, int32_t frame,
                    std::deque<InputChange>& out) {
  append_buttons(before.key_down, after.key_down, after.key_presses, InputItem::kKeyDown,
                 InputItem::kKeyUp, InputItem::kKeyPresses, frame, out);
  append_buttons(before.mouse_down, after.mouse_down, after.mouse_presses, InputItem::kMouseDown,
                 InputItem::kMouseUp, InputItem::kMousePresses, frame, out);
  if (before.pointer_x != after.pointer_x) add(out, frame, InputItem::kPointer, 0, after.pointer_x);
  if (before.pointer_y != after.pointer_y) add(out, frame, InputItem::kPointer, 1, after.pointer_y);
  if (before.wheel != after.wheel) add(out, frame, InputItem::kWheel, 0, after.wheel);
  // Compared as bits: what replays is exactly what was read.
  for (int a = 0; a < kPadAxes; ++a) {
    // Floats are compared by their bits: an unchanged NaN does not show as changed every frame,
    // while -0.0 against 0.0 does count as a change.
    const auto bits = std::bit_cast<int32_t>(after.pad_axes[a]);
    if (std::bit_cast<int32_t>(before.pad_axes[a]) != bits) {
      add(out, frame, InputItem::kPadAxis, a, bits);
    }
  }
  if (std::bit_cast<int32_t>(before.pad_hat) != std::bit_cast<int32_t>(after.pad_hat)) {
    add(out, frame, InputItem::kPadHat, 0, std::bit_cast<int32_t>(after.pad_hat));
  }
  append_buttons(pad_bits(before.pad_buttons), pad_bits(after.pad_buttons), after.pad_presses,
                 InputItem::kPadDown, InputItem::kPadUp, InputItem::kPadPresses, frame, out);
  if (before.suspended != after.suspended) {
    add(out, frame, InputItem::kSuspended, 0, after.suspended ? 1 : 0);
  }
  // Quit requests, like presses, belong to one frame and are emitted whenever present.
  if (after.quit_requests != 0) add(out, frame, InputItem::kQuit, 0, after.quit_requests);
}

bool valid_change(const InputChange& change) {
  // The item is checked first, so an unknown item byte fails before index_limit's default of 1 is
  // consulted.
  return change.item <= InputItem::kQuit && change.index < index_limit(change.item);
}

void apply_change(const InputChange& c, InputReading& r) {
  // An invalid change is ignored, so a bad index never writes past an array.
  if (!valid_change(c)) return;
  const int i = c.index;
  switch (c.item) {
    case InputItem::kKeyDown:
    case InputItem::kKeyUp:
      // Down and up share one slot; which of the two arrived decides true or false.
      r.key_down[i] = c.item == InputItem::kKeyDown;
      break;
    case InputItem::kKeyPresses:
      r.key_presses[i] = c.value;
      break;
    case InputItem::kMouseDown:
    case InputItem::kMouseUp:
      r.mouse_down[i] = c.item == InputItem::kMouseDown;
      break;
    case InputItem::kMousePresses:
      r.mouse_presses[i] = c.value;
      break;
    case InputItem::kPointer:
      (i == 0 ? r.pointer_x : r.pointer_y) = c.value;
      break;
    case InputItem::kWheel:
      r.wheel = c.value;
      break;
    case InputItem::kPadAxis:
      r.pad_axes[i] = std::bit_cast<float>(c.value);
      break;
    case InputItem::kPadHat:
      r.pad_hat = std::bit_cast<float>(c.value);
      break;
    case InputItem::kPadDown:
    case InputItem::kPadUp:
      // Pad buttons live in the reading as a bitmask, so the change sets or clears one bit.
      set_bit(r.pad_buttons, i, c.item == InputItem::kPadDown);
      break;
    case InputItem::kPadPresses:
      r.pad_presses[i] = c.value;
      break;
    case InputItem::kSuspended:
      r.suspended = c.value != 0;
      break;
    case InputItem::kQuit:
      r.quit_requests = c.value;
      break;
  }
}

InputReading InputChangePlayer::reading(int64_t frame) {
  // Presses and quit requests are cleared first, so a frame reports only those changed at it,
  // while held state carries over.
  state_.key_presses.fill(0);
  state_.mouse_presses.fill(0);
  state_.pad_presses.fill(0);
  state_.quit_requests = 0;
  // Asking past several frames applies all of their changes; their presses overwrite one another,
  // so the last one stands rather than a sum.
  while (next_ < changes_->size() && (*changes_)[next_].frame <= frame) {
    apply_change((*changes_)[next_++], state_);
  }
  return state_;
}

std::deque<InputChange> cut_changes(const std::deque<InputChange>& changes, int64_t first,
                                    int64_t last, const InputReading& waiting) {
  InputChangePlayer player(changes);
  // Reading first-1 beforehand means the next call returns only first's own presses, with the
  // earlier ones cleared.
  if (first > 0) player.reading(first - 1);
  // The first frame whole: the state reached, its own presses and those
  // still waiting; the presses taken before the cut were the run's.
  const InputReading start = combine(waiting, player.reading(first));
  std::deque<InputChange> out;
  // Written against a default reading at frame 0, so the cut list starts from nothing, like any
  // recording, and reaches the whole start state at once.
  append_changes(InputReading{}, start, 0, out);
  size_t next = 0;
  while (next < changes.size() && changes[next].frame <= first) ++next;
  for (; next < changes.size() && changes[next].frame <= last; ++next) {
    InputChange c = changes[next];
    // Example: with first 100, a change at frame 105 becomes frame 5.
    c.frame = static_cast<int32_t>(c.frame - first);
    out.push_back(c);
  }
  return out;
}
