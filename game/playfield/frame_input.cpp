/*
 * Keeps a frame's input as values: take folds each new InputReading into the held state and keeps
 * the presses no one took. The queries read that state and zero a count as it is taken. Each query
 * first calls before_question; the clears and move_pointer do not.
 */
#include "game/playfield/frame_input.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Press counts saturate: a recording may claim any number.
int32_t add_presses(int32_t a, int32_t b) {
  // Summed in 64 bits so it cannot overflow, then clamped: INT32_MAX plus 1 stays INT32_MAX, and a
  // negative total reads as 0.
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

template <size_t N>
void add_all(std::array<int32_t, N>& to, const std::array<int32_t, N>& from) {
  for (size_t i = 0; i < N; ++i) to[i] = add_presses(to[i], from[i]);
}

bool in_range(int index, int size) {
  return index >= 0 && index < size;
}

}  // namespace

InputReading combine(const InputReading& first, const InputReading& later) {
  // Held keys and buttons, pointer, wheel and axes come from later alone; only the press counts
  // and quit requests add up.
  InputReading out = later;
  add_all(out.key_presses, first.key_presses);
  add_all(out.mouse_presses, first.mouse_presses);
  add_all(out.pad_presses, first.pad_presses);
  out.quit_requests = add_presses(first.quit_requests, later.quit_requests);
  return out;
}

void HeldInput::take(const InputReading& reading) {
  // The pointer goes where the platform last reported it, unless the game
  // has placed it since and the platform has not reported anything new.
  pointer_moved_ = reading.pointer_x != fresh_.pointer_x || reading.pointer_y != fresh_.pointer_y;
  // Compared with the held wheel, not the last reading, so once clear_mouse has zeroed it any
  // nonzero wheel counts as moved.
  wheel_moved_ = reading.wheel != state_.wheel;
  fresh_ = reading;
  // The old state is moved out first so that its untaken presses, and a pointer placed by
  // move_pointer, can be carried into the new one.
  InputReading pending = std::move(state_);
  state_ = reading;
  if (!pointer_moved_) {
    state_.pointer_x = pending.pointer_x;
    state_.pointer_y = pending.pointer_y;
  }
  // A key pressed twice last frame and never taken, plus once now, reads 3 until take_key_presses
  // zeroes it.
  add_all(state_.key_presses, pending.key_presses);
  add_all(state_.mouse_presses, pending.mouse_presses);
  add_all(state_.pad_presses, pending.pad_presses);
  state_.quit_requests = add_presses(state_.quit_requests, pending.quit_requests);
}

const InputReading& HeldInput::fresh() {
  before_question();
  return fresh_;
}

bool HeldInput::pointer_moved() {
  before_question();
  return pointer_moved_;
}

bool HeldInput::wheel_moved() {
  before_question();
  return wheel_moved_;
}

bool HeldInput::any_press() {
  before_question();
  const auto pressed = [](int32_t n) { return n > 0; };
  // Reads fresh_, so presses already taken this frame still count and ones carried over from
  // earlier frames do not.
  return std::any_of(fresh_.key_presses.begin(), fresh_.key_presses.end(), pressed) ||
         std::any_of(fresh_.mouse_presses.begin(), fresh_.mouse_presses.end(), pressed) ||
         std::any_of(fresh_.pad_presses.begin(), fresh_.pad_presses.end(), pressed);
}

bool HeldInput::key_down(int key) {
  before_question();
  return in_range(key, kInputKeys) && state_.key_down[key];
}

int32_t HeldInput::take_key_presses(int key) {
  before_question();
  // std::exchange hands back the count and leaves 0, so asking twice in a frame gets 0 the second
  // time.
  return in_range(key, kInputKeys) ? std::exchange(state_.key_presses[key], 0) : 0;
}

void HeldInput::clear_keys() {
  state_.key_down.fill(false);
  state_.key_presses.fill(0);
}

int32_t HeldInput::take_mouse_presses(int button) {
  before_question();
  return in_range(button, kInputMouseButtons) ? std::exchange(state_.mouse_presses[button], 0) : 0;
}

void HeldInput::clear_mouse() {
  state_.mouse_down.fill(false);
  state_.mouse_presses.fill(0);
  state_.wheel = 0;
}

bool HeldInput::pad_down(int button) {
  before_question();
  return in_range(button, kPadButtons) && ((state_.pad_buttons >> button) & 1u) != 0;
}

int32_t HeldInput::take_pad_presses(int button) {
  before_question();
  return in_range(button, kPadButtons) ? std::exchange(state_.pad_presses[button], 0) : 0;
}

float HeldInput::pad_axis(int axis) {
  before_question();
  return in_range(axis, kPadAxes) ? state_.pad_axes[axis] : 0.0f;
}

bool HeldInput::take_quit_request() {
  before_question();
  return std::exchange(state_.quit_requests, 0) > 0;
}

void HeldInput::move_pointer(int32_t x, int32_t y) {
  state_.pointer_x = x;
  state_.pointer_y = y;
}

int32_t HeldInput::pointer_x() {
  before_question();
  return state_.pointer_x;
}

int32_t HeldInput::pointer_y() {
  before_question();
  return state_.pointer_y;
}

bool HeldInput::suspended() {
  before_question();
  return state_.suspended;
}

bool HeldInput::quit_requested() {
  before_question();
  return state_.quit_requests > 0;
}
