#pragma once
// A recorded game: the seed, the saved settings it started from and the
// input each frame read. Text, one record a line:
//
//   quasarok-replay 3          format and version, the first line
//   seed S                     the random seed                  } once each,
//   best B                     best score at the start (>= 0)   } anywhere
//   glasses G                  glasses mode at the start (0-4)  }
//   attract A                  1: the attract cycle was on      } (version 2 on)
//   f F ITEM...                what frame F read that the frame before it did
//                              not (frames in order; a frame may take several
//                              lines; a frame that read nothing new has none):
//     kd K, ku K, kp K N       key K (0-255) went down, up; N presses of it
//     md B, mu B, mp B N       the same for mouse button B (1-3)
//     px X, py Y               the pointer's new place
//     wh Z                     the wheel's notches, counted since the last clear
//     pa A V, ph V             the first pad's axis A (0-5), its hat: a number
//                              as the game read it (-1.0 .. 1.0 on a pad)
//     pd B, pu B, pp B N       its button B (0-15) went down, up; N presses
//     su S                     1: the program went to the background; 0: back
//     qr N                     N close requests
//   end F                      the game ended after F frames
//
// Frames count presented frames from start-up (the intro's first frame is
// frame 0); frame F's input is read as it begins. Versions 1 and 2 kept
// instead the events the game saw, at the input poll of the frame at which
// it saw them, and the joystick driver's answers; they are read and
// replayed as they were:
//
//   e F P ID DATA MODS X Y     an input event seen at poll P of frame F
//   jc V                       an answer of the joystick driver's count or
//                              presence question, in the order asked
//                              (0 .. kJoystickMaxDevices)
//   jr K OK BUTTONS HAT A0..A5 MIN0..MIN5 MAX0..MAX5
//                              joystick read number K (counted from 0) and
//                              every read after it answer this, until the
//                              next jr line
//
// Polls count the input polls since the last present.

#include <cstdint>
#include <deque>
#include <istream>
#include <string>

#include "game/shell/input_changes.h"
#include "platform/joystick_driver.h"

// Written as version 3; version 1, which has no attract record, is read as
// made with the attract cycle off, as it was.
inline constexpr int kReplayVersion = 3;
// The first version that keeps frame readings instead of events.
inline constexpr int kFrameInputVersion = 3;
// Bounds that no recorded game comes near: a day of frames at 60 Hz, lines
// far longer than any record, and the file itself. Frame numbers are 64-bit
// everywhere (long is 32 bits on Windows), so an absurd one is read as the
// number it is and refused for its size.
inline constexpr int64_t kReplayMaxFrames = int64_t{24} * 60 * 60 * 60;
inline constexpr int kReplayMaxLine = 4096;
inline constexpr long kReplayMaxBytes = 1L << 30;

struct ReplayEvent {
  int64_t frame = 0;
  int poll = 0;
  int32_t id = 0, data = 0, mods = 0, x = 0, y = 0;
};

struct ReplayJoystickRead {
  long index = 0;
  bool ok = false;
  TJoystickReading reading;
};

struct ReplayLog {
  int version = kReplayVersion;
  int32_t seed = 0;
  int32_t best_score = 0;
  int32_t glasses_mode = 0;
  bool attract = false;  // the attract cycle was on
  // Deques: a long recording grows in blocks instead of doubling (and
  // copying) one array, so reading it needs little more than the records.
  std::deque<ReplayEvent> events;
  std::deque<int32_t> joystick_answers;
  std::deque<ReplayJoystickRead> joystick_reads;
  std::deque<InputChange> inputs;  // version 3 on
  int64_t end_frame = -1;

  bool frame_inputs() const { return version >= kFrameInputVersion; }
};

// False with a one-line reason when the file is missing, not a regular file,
// truncated, corrupt, out of bounds or of another version. The file is read
// as a stream: a foreign file is refused after its first few KB, and memory
// follows the records kept, never the file's size.
bool read_replay(const std::string& path, ReplayLog& log, std::string& error);
// The same from any stream; `name` is what the messages call it.
bool parse_replay(std::istream& in, const std::string& name, ReplayLog& log, std::string& error);
// Replaces the file whole (through a symbolic link, to its target), in the
// log's version.
bool write_replay(const std::string& path, const ReplayLog& log, std::string& error);
// True when `path` is a regular file or names nothing yet, in a folder that
// exists and may be written: a recording never replaces a device, a directory
// or a pipe. Otherwise false with the reason.
bool can_record_into(const std::string& path, std::string& error);
