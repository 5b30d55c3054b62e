#pragma once
// A frame's input. The shell reads it from outside once, as the frame
// begins, into an InputReading; the rules and the screens then ask only the
// FrameInput. A press is taken by asking for it, and one that no one asks
// for waits for a later frame, until something clears it.

#include <array>
#include <cstdint>

inline constexpr int kInputKeys = 256;        // key codes 0-255
inline constexpr int kInputMouseButtons = 4;  // 1 left, 2 right, 3 middle
inline constexpr int kPadAxes = 6;            // X, Y, Z, R, U, V
inline constexpr int kPadButtons = 16;

// What one read of the outside world found: what is held and where, and the
// presses and close requests that came since the read before.
struct InputReading {
  std::array<bool, kInputKeys> key_down{};
  std::array<int32_t, kInputKeys> key_presses{};
  std::array<bool, kInputMouseButtons> mouse_down{};
  std::array<int32_t, kInputMouseButtons> mouse_presses{};
  int32_t pointer_x = 0, pointer_y = 0;
  int32_t wheel = 0;  // notches since the last clear
  // The first pad.
  std::array<float, kPadAxes> pad_axes{};
  float pad_hat = 0;         // a fraction of a turn clockwise from up; -1 centred
  uint32_t pad_buttons = 0;  // bit b while button b is held
  std::array<int32_t, kPadButtons> pad_presses{};
  bool suspended = false;  // the program is in the background
  int32_t quit_requests = 0;

  bool operator==(const InputReading&) const = default;
};

// Two reads taken in one frame, as one: the later one's state, the presses of
// both.
InputReading combine(const InputReading& first, const InputReading& later);

class HeldInput;

// What the game asks of the frame's input. Out-of-range keys, buttons and
// axes read as nothing.
class FrameInput {
 public:
  virtual ~FrameInput() = default;

  virtual bool key_down(int key) = 0;
  virtual int32_t take_key_presses(int key) = 0;
  virtual void clear_keys() = 0;

  virtual int32_t take_mouse_presses(int button) = 0;
  virtual void clear_mouse() = 0;  // the pointer stays
  virtual int32_t pointer_x() = 0;
  virtual int32_t pointer_y() = 0;
  // Places the pointer there at once.
  virtual void move_pointer(int32_t x, int32_t y) = 0;

  virtual bool pad_down(int button) = 0;
  virtual int32_t take_pad_presses(int button) = 0;
  virtual float pad_axis(int axis) = 0;

  virtual bool suspended() = 0;
  virtual bool quit_requested() = 0;  // leaves the request there
  virtual bool take_quit_request() = 0;

  // The input as a value, when it is one; null when each question is put to
  // the platform at the moment it is asked (older recordings replay so).
  virtual HeldInput* held() { return nullptr; }
};

// A frame's input as a value: the readings taken in, the presses kept until
// taken or cleared.
class HeldInput : public FrameInput {
 public:
  // The next frame's reading.
  void take(const InputReading& reading);
  // The reading the frame began with, as read.
  const InputReading& fresh();
  // What the frame holds now: the state, and the presses not taken yet.
  const InputReading& now() const { return state_; }
  // The reading moved the pointer (it differs from the reading before) or
  // the wheel.
  bool pointer_moved();
  bool wheel_moved();
  // Any key, button or pad press came with the reading.
  bool any_press();

  bool key_down(int key) override;
  int32_t take_key_presses(int key) override;
  void clear_keys() override;
  int32_t take_mouse_presses(int button) override;
  void clear_mouse() override;
  int32_t pointer_x() override;
  int32_t pointer_y() override;
  void move_pointer(int32_t x, int32_t y) override;
  bool pad_down(int button) override;
  int32_t take_pad_presses(int button) override;
  float pad_axis(int axis) override;
  bool suspended() override;
  bool quit_requested() override;
  bool take_quit_request() override;
  HeldInput* held() override { return this; }

 protected:
  // Before any question (a clear or a move asks nothing): where the reading
  // is taken when the frame first asks, rather than as it begins.
  virtual void before_question() {}

 private:
  InputReading state_;  // presses: those not taken yet
  InputReading fresh_;
  bool pointer_moved_ = false;
  bool wheel_moved_ = false;
};
