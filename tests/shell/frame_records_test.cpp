// Version 3 recordings, what each frame read: read strictly, written and
// read back exactly. On every system (floats are read and written as text).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "game/shell/replay_file.h"
#include "platform/event.h"

namespace {

bool Parse(const std::string& text, ReplayLog& log, std::string& error) {
  std::istringstream in(text);
  return parse_replay(in, "test", log, error);
}

}  // namespace

// Version 3 keeps what each frame read. Each item is bounded where the
// game's own input ends; a refusal names what is wrong.
TEST(FrameRecords, AreReadStrictly) {
  const std::string head = "quasarok-replay 3\nseed 1\nbest 0\nglasses 0\nattract 0\n";
  const struct {
    std::string body;
    const char* says;  // nullptr: accepted
  } cases[] = {
      {"f 0 kd 0 ku 255 kp 162 1 md 1 mu 3 mp 2 9 px -32768 py 32767 wh -2147483648\nend 0\n",
       nullptr},
      {"f 5 pa 0 -1 pa 5 0.74 ph -1 pd 0 pu 15 pp 2 3 su 1 su 0 qr 1\nend 5\n", nullptr},
      {"f 2 kp 1 1\nf 2 kp 2 1\nf 3 kd 4\nend 9\n", nullptr},  // a frame on two lines
      {"f 3 kd 4\nf 2 kd 5\nend 9\n", "frames out of order"},
      {"f 1\nend 1\n", "without input"},
      {"f -1 kd 1\nend 1\n", "bad frame"},
      {"f 5 kd 1\nend 4\n", "after its end"},
      {"f 1 kd 256\nend 1\n", "bad input index"},
      {"f 1 md 0\nend 1\n", "bad input index"},
      {"f 1 md 4\nend 1\n", "bad input index"},
      {"f 1 pa 6 0\nend 1\n", "bad input index"},
      {"f 1 pd 16\nend 1\n", "bad input index"},
      {"f 1 kp 1 0\nend 1\n", "bad value for 'kp'"},
      {"f 1 qr -1\nend 1\n", "bad value for 'qr'"},
      {"f 1 px 32768\nend 1\n", "bad value for 'px'"},
      {"f 1 su 2\nend 1\n", "bad value for 'su'"},
      {"f 1 pa 0 nan\nend 1\n", "bad value for 'pa'"},
      {"f 1 ph inf\nend 1\n", "bad value for 'ph'"},
      {"f 1 pa 0 0.5x\nend 1\n", "bad value for 'pa'"},
      {"f 1 kd\nend 1\n", "bad input index"},
      {"f 1 zz 1\nend 1\n", "unknown input 'zz'"},
      {"e 1 0 513 27 0 0 0\nend 1\n", "unknown record 'e'"},
      {"jc 1\nend 1\n", "unknown record 'jc'"},
  };
  for (const auto& c : cases) {
    ReplayLog log;
    std::string error;
    EXPECT_EQ(Parse(head + c.body, log, error), c.says == nullptr) << c.body << error;
    if (c.says) {
      EXPECT_NE(error.find(c.says), std::string::npos) << c.body << error;
    }
  }
  ReplayLog log;
  std::string error;
  EXPECT_FALSE(Parse("quasarok-replay 2\nseed 1\nbest 0\nglasses 0\nattract 0\nf 1 kd 1\nend 1\n",
                     log, error));
  EXPECT_NE(error.find("unknown record 'f'"), std::string::npos) << error;
}

// What is written reads back the same, a float to its last bit, and a frame
// that pressed every key at once still fits the reader's lines.
TEST(FrameRecords, WriteAndReadBack) {
  ReplayLog log;
  log.seed = -5;
  log.best_score = 300;
  log.glasses_mode = 4;
  log.attract = true;
  InputReading before, busy;
  busy.key_down.fill(true);
  busy.key_presses.fill(INT32_MAX);
  busy.pad_axes = {-1.0f, 1.0f, 0.1f, -0.0f, 1e-30f, 3.4e38f};
  busy.pad_hat = 0.625f;
  busy.pad_buttons = 0xffffu;
  busy.pad_presses.fill(1);
  busy.pointer_x = kEventValueMin;
  busy.wheel = INT32_MIN;
  busy.suspended = true;
  busy.quit_requests = 3;
  append_changes(before, busy, 7, log.inputs);
  append_changes(busy, before, 8, log.inputs);
  log.end_frame = 9;
  std::string error;
  const auto path = std::filesystem::temp_directory_path() /
                    ("qk_frame_records_" + std::to_string(std::random_device{}()) + ".qkr");
  ASSERT_TRUE(write_replay(path.string(), log, error)) << error;
  ReplayLog back;
  ASSERT_TRUE(read_replay(path.string(), back, error)) << error;
  std::filesystem::remove(path);
  EXPECT_EQ(back.version, 3);
  EXPECT_EQ(back.seed, -5);
  EXPECT_EQ(back.best_score, 300);
  EXPECT_EQ(back.glasses_mode, 4);
  EXPECT_TRUE(back.attract);
  EXPECT_EQ(back.end_frame, 9);
  EXPECT_TRUE(back.inputs == log.inputs);
}
