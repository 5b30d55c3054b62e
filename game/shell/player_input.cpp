/*
 * Decides where the frame's input comes from and reads it. frame_input hands out either
 * PolledFrameInput, which asks the platform at each question, or the single ReadInput, a held
 * reading that fills itself through read_frame_input on the first question after begin_frame_input
 * marks it due. read_frame_input takes that reading from the platform, appending its changes to
 * the log when recording, or from the InputChangePlayer for the presented frame number. The use_*
 * functions switch this shared static state and must be called before frames read their input.
 */
#include "game/shell/player_input.h"

#include <cstdint>
#include <optional>

#include "game/shell/frame.h"
#include "game/shell/globals.h"
#include "game/shell/replay_file.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace {

// Each question asked of the platform when it is asked.
class PolledFrameInput : public FrameInput {
 public:
  bool key_down(int key) override { return IsKeyDown(key) != 0; }
  int32_t take_key_presses(int key) override { return KeyHitCount(key); }
  void clear_keys() override { ClearKeyState(); }
  int32_t take_mouse_presses(int button) override { return MouseHitCount(button); }
  void clear_mouse() override { ClearMouseState(); }
  int32_t pointer_x() override { return MouseX(); }
  int32_t pointer_y() override { return MouseY(); }
  void move_pointer(int32_t x, int32_t y) override { MoveMouse(x, y); }
  bool pad_down(int button) override { return JoystickDown(button, 0) != 0; }
  int32_t take_pad_presses(int button) override { return JoystickHitCount(button, 0); }
  float pad_axis(int axis) override {
    switch (axis) {
      case 0:
        return JoystickAxisX(0);
      case 1:
        return JoystickAxisY(0);
      case 2:
        return JoystickAxisZ(0);
      case 3:
        return JoystickAxisR(0);
      case 4:
        return JoystickAxisU(0);
      case 5:
        return JoystickAxisV(0);
      default:
        // Axes beyond the six answer 0.
        return 0.0f;
    }
  }
  bool suspended() override { return IsAppSuspended() != 0; }
  bool quit_requested() override { return IsQuitRequested() != 0; }
  bool take_quit_request() override { return TakeQuitRequest() != 0; }
};

// The frame's readings as a value. A clear or a pointer move reaches the
// platform too, so the next reading finds it done, as the player sees it.
class ReadInput : public HeldInput {
 public:
  bool due = false;  // the frame has not read its input yet

  void clear_keys() override {
    HeldInput::clear_keys();
    ClearKeyState();
  }
  void clear_mouse() override {
    HeldInput::clear_mouse();
    ClearMouseState();
  }
  void move_pointer(int32_t x, int32_t y) override {
    HeldInput::move_pointer(x, y);
    MoveMouse(x, y);
  }

 protected:
  void before_question() override {
    // The lazy read: the first question of a frame reads its input.
    if (due) read_frame_input();
  }
};

enum class Source { kPolled, kPlayer, kRecording };

struct Input {
  Source source = Source::kPolled;
  PolledFrameInput polled;
  ReadInput read;
  ReplayLog* log = nullptr;                 // the player's readings go here
  // Starts as a default reading each time recording begins, so the first frame logs every value
  // that differs from the defaults.
  InputReading last_recorded;               // what the log's changes lead to
  std::optional<InputChangePlayer> player;  // a recording's readings
};

Input& input() {
  static Input state;
  return state;
}

// Read again every 10 ms while the program is away; what came meanwhile is
// the frame's.
InputReading read_after_any_absence(InputReading reading) {
  if (!reading.suspended) return reading;
  PausedChannels paused;
  // Stops on resume, on a close request or once exit_flag is set; combine keeps what arrived, so
  // presses made while away still count.
  while (reading.suspended && reading.quit_requests == 0 && exit_flag == 0) {
    SleepMilliseconds(10);
    reading = combine(reading, read_platform_input());
  }
  return reading;
}

}  // namespace

FrameInput& frame_input() {
  Input& in = input();
  if (in.source == Source::kPolled) return in.polled;
  return in.read;
}

InputReading read_platform_input() {
  const TInputSnapshot s = TakeInputSnapshot();
  InputReading r;
  for (int k = 0; k < kInputKeys; ++k) {
    r.key_down[k] = s.key_down[k] != 0;
    r.key_presses[k] = s.key_hits[k];
  }
  for (int b = 0; b < kInputMouseButtons; ++b) {
    r.mouse_down[b] = s.mouse_down[b] != 0;
    r.mouse_presses[b] = s.mouse_hits[b];
  }
  r.pointer_x = s.mouse_x;
  r.pointer_y = s.mouse_y;
  r.wheel = s.mouse_z;
  r.suspended = s.app_suspended != 0;
  r.quit_requests = s.quit_requested;
  const TJoystickSnapshot pad = TakeJoystickSnapshot(0);
  r.pad_axes = pad.axes;
  r.pad_hat = pad.hat;
  // Keeps only bits 0 to kPadButtons-1: with 4 buttons the mask is (1<<4)-1 = 15.
  r.pad_buttons = pad.buttons & ((1u << kPadButtons) - 1);
  for (int b = 0; b < kPadButtons; ++b) r.pad_presses[b] = pad.hits[b];
  return r;
}

void begin_frame_input() {
  input().read.due = true;
}

void read_frame_input() {
  Input& in = input();
  if (!in.read.due) return;
  // Cleared before reading, so later questions in the same frame use the held reading.
  in.read.due = false;
  // The presented-frame count tags the log's changes and picks the recording's reading.
  const long frame = frames_presented();
  InputReading reading;
  switch (in.source) {
    case Source::kPolled:
      return;
    case Source::kPlayer:
      reading = read_after_any_absence(read_platform_input());
      if (in.log) {
        // Only the differences from the last recorded reading are appended, so a key held steady
        // costs nothing after its first frame.
        append_changes(in.last_recorded, reading, static_cast<int32_t>(frame), in.log->inputs);
        in.last_recorded = reading;
      }
      break;
    case Source::kRecording:
      reading = in.player->reading(frame);
      // Closing the window still ends a replay.
      if (TakeQuitRequest() && reading.quit_requests < INT32_MAX) ++reading.quit_requests;
      break;
  }
  in.read.take(reading);
}

void use_player_input(ReplayLog* log) {
  Input& in = input();
  in.source = Source::kPlayer;
  // A fresh reading, marked due so the first frame reads the platform.
  in.read = ReadInput{};
  in.read.due = true;
  in.log = log;
  in.last_recorded = InputReading{};
  in.player.reset();
}

void use_recorded_input(const ReplayLog& log) {
  Input& in = input();
  in.source = Source::kRecording;
  in.read = ReadInput{};
  in.read.due = true;
  in.log = nullptr;
  in.player.emplace(log.inputs);
}

void use_polled_input() {
  Input& in = input();
  in.source = Source::kPolled;
  // ReadInput{} leaves due false, and frame_input no longer hands this reading out.
  in.read = ReadInput{};
  in.log = nullptr;
  in.player.reset();
}
