#pragma once
// A recorded game: the seed, the saved settings it started from and every
// input the game saw, with the frame and the poll within the frame at which it
// saw it. Text, one record a line:
//
//   quasarok-replay 2          format and version, the first line
//   seed S                     the random seed                  } once each,
//   best B                     best score at the start (>= 0)   } anywhere
//   glasses G                  glasses mode at the start (0-4)  }
//   attract A                  1: the attract cycle was on      } (version 2)
//   e F P ID DATA MODS X Y     an input event seen at poll P of frame F
//   jc V                       an answer of the joystick driver's count or
//                              presence question, in the order asked
//                              (0 .. kJoystickMaxDevices)
//   jr K OK BUTTONS HAT A0..A5 MIN0..MIN5 MAX0..MAX5
//                              joystick read number K (counted from 0) and
//                              every read after it answer this, until the
//                              next jr line
//   end F                      the game ended after F frames
//
// Frames count presented frames from start-up (the intro's first frame is
// frame 0); polls count the input polls since the last present.

#include <cstdint>
#include <deque>
#include <istream>
#include <string>

#include "platform/joystick_driver.h"

// Written as version 2; version 1, which has no attract record, is read as
// made with the attract cycle off, as it was.
inline constexpr int kReplayVersion = 2;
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
  int32_t seed = 0;
  int32_t best_score = 0;
  int32_t glasses_mode = 0;
  bool attract = false;  // the attract cycle was on
  // Deques: a long recording grows in blocks instead of doubling (and
  // copying) one array, so reading it needs little more than the records.
  std::deque<ReplayEvent> events;
  std::deque<int32_t> joystick_answers;
  std::deque<ReplayJoystickRead> joystick_reads;
  int64_t end_frame = -1;
};

// False with a one-line reason when the file is missing, not a regular file,
// truncated, corrupt, out of bounds or of another version. The file is read
// as a stream: a foreign file is refused after its first few KB, and memory
// follows the records kept, never the file's size.
bool read_replay(const std::string& path, ReplayLog& log, std::string& error);
// The same from any stream; `name` is what the messages call it.
bool parse_replay(std::istream& in, const std::string& name, ReplayLog& log, std::string& error);
// Replaces the file whole (through a symbolic link, to its target).
bool write_replay(const std::string& path, const ReplayLog& log, std::string& error);
// True when `path` is a regular file or names nothing yet, in a folder that
// exists and may be written: a recording never replaces a device, a directory
// or a pipe. Otherwise false with the reason.
bool can_record_into(const std::string& path, std::string& error);
