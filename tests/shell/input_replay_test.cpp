// What a recording captured must come back the same on replay: key presses
// at the poll where they were seen, and a joystick that is no longer there.

#include "game/shell/input_replay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/frame.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/joystick_driver.h"
#include "platform/sdl/sdl_joystick_driver.h"

namespace {

class InputReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void SetUp() override { EnablePolledInput(); }
  void TearDown() override {
    end_recording();
    end_replay();
    SetJoystickDriver(nullptr);
  }

  static void PushKey(Uint32 type, SDL_Scancode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(key);
    e.key.keysym.mod = KMOD_NUM;
    SDL_PushEvent(&e);
  }
};

// Everything the game could read in one "frame" of this test.
struct Reading {
  float x, y;
  int fire, cloak, ctrl_hits, ctrl_down;
  bool operator==(const Reading&) const = default;
};

Reading Read() {
  // One query per poll, in a fixed order, as the game's frames do.
  Reading r{};
  r.x = JoystickAxisX(0);
  r.y = JoystickAxisY(0);
  r.fire = JoystickHitCount(0, 0);
  r.cloak = JoystickDown(1, 0);
  r.ctrl_hits = KeyHitCount(KEY_LCONTROL);
  r.ctrl_down = IsKeyDown(KEY_LCONTROL);
  return r;
}

}  // namespace

TEST_F(InputReplay, KeysAndAJoystickComeBackAtTheSamePolls) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);

  ReplayLog log;
  begin_recording(log, std::make_shared<TSDLJoystickDriver>());
  ASSERT_EQ(CountJoysticks(), 1);
  std::vector<Reading> seen;
  for (int step = 0; step < 12; ++step) {
    SDL_JoystickSetVirtualAxis(stick, 0, step % 3 == 0 ? SDL_JOYSTICK_AXIS_MAX : 0);
    SDL_JoystickSetVirtualAxis(stick, 1, step > 6 ? SDL_JOYSTICK_AXIS_MIN : 0);
    SDL_JoystickSetVirtualButton(stick, 0, step % 4 == 1);
    SDL_JoystickSetVirtualButton(stick, 1, step > 8);
    if (step == 2) PushKey(SDL_KEYDOWN, SDL_SCANCODE_LCTRL);
    if (step == 5) PushKey(SDL_KEYUP, SDL_SCANCODE_LCTRL);
    seen.push_back(Read());
  }
  end_recording();
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);

  // What was recorded really varied, or the comparison below proves little.
  EXPECT_EQ(seen[0].x, 1.0f);
  EXPECT_NE(seen[1].x, 1.0f);
  EXPECT_EQ(seen[11].y, -1.0f);
  EXPECT_EQ(seen[1].fire, 1);
  EXPECT_EQ(seen[2].ctrl_hits, 1);
  EXPECT_EQ(seen[4].ctrl_down, 1);
  EXPECT_EQ(seen[6].ctrl_down, 0);

  // Live input during the replay must not count.
  ClearKeyState();
  begin_replay(log, nullptr);
  EXPECT_EQ(CountJoysticks(), 1) << "the recorded device is back";
  std::vector<Reading> replayed;
  for (int step = 0; step < 12; ++step) {
    if (step == 3) PushKey(SDL_KEYDOWN, SDL_SCANCODE_LCTRL);
    replayed.push_back(Read());
  }
  end_replay();
  ASSERT_EQ(replayed.size(), seen.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(replayed[i], seen[i]) << "step " << i;
}

namespace {

// The recording reads the pad through whichever driver it is given; the
// replay needs none.
class ScriptedPad : public TJoystickDriver {
 public:
  int32_t DeviceCount() override { return 1; }
  bool Present(int32_t) override { return true; }
  bool Read(int32_t, TJoystickReading& out) override {
    out = TJoystickReading{};
    out.axis_max[0] = out.axis_max[1] = 2;
    out.axis_pos[0] = (reads_ % 3 == 0) ? 2 : 1;
    out.buttons = reads_++ >= 20 ? 1u : 0u;
    return true;
  }

 private:
  int reads_ = 0;
};

TEST_F(InputReplay, TheRecordingWrapsTheJoystickDriverItIsGiven) {
  ReplayLog log;
  const auto pad = std::make_shared<ScriptedPad>();
  begin_recording(log, pad);
  ASSERT_EQ(CountJoysticks(), 1);
  std::vector<Reading> seen;
  for (int step = 0; step < 8; ++step) seen.push_back(Read());
  end_recording();
  EXPECT_EQ(seen[0].x, 1.0f);
  EXPECT_EQ(seen[1].x, 0.0f);
  EXPECT_EQ(seen[4].fire, 0);
  EXPECT_EQ(seen[5].fire, 1);
  // The pad alone again, written down nowhere.
  const size_t kept = log.joystick_answers.size();
  ASSERT_EQ(CountJoysticks(), 1);
  EXPECT_EQ(log.joystick_answers.size(), kept);

  // A replay stands in for the live pad, here one that has no device, and
  // gives it back.
  class NoPad : public TJoystickDriver {
   public:
    int32_t DeviceCount() override { return 0; }
    bool Present(int32_t) override { return false; }
    bool Read(int32_t, TJoystickReading&) override { return false; }
  };
  begin_replay(log, std::make_shared<NoPad>());
  ASSERT_EQ(CountJoysticks(), 1);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(Read(), seen[i]) << "step " << i;
  end_replay();
  EXPECT_EQ(CountJoysticks(), 0);
}

}  // namespace

// A replayed suspension skips the polls before its resume instead of polling
// (and sleeping) through them, yet ends on the same poll with the same input
// after it as polling through one by one: whatever phase the resume has.
TEST_F(InputReplay, ASuspendedReplaySkipsToItsResumeAtTheSamePoll) {
  struct Result {
    int polls;
    Reading after;
    bool operator==(const Result&) const = default;
  };
  for (const int resume : {1000, 1001, 1002, 1003}) {
    const long frame = frames_presented();
    ReplayLog log;
    log.version = 2;
    log.events = {{frame, 0, EVENT_APPSUSPEND, 0, 0, 0, 0},
                  {frame, resume, EVENT_APPRESUME, 0, 0, 0, 0},
                  {frame, resume + 1, EVENT_KEYDOWN, KEY_LCONTROL, 0, 0, 0},
                  {frame, resume + 3, EVENT_KEYUP, KEY_LCONTROL, 0, 0, 0}};
    log.end_frame = frame + 1;
    const auto play = [&](bool skipping) {
      ClearKeyState();
      begin_replay(log, nullptr);
      PollSystem();
      EXPECT_TRUE(IsAppSuspended()) << resume;
      if (skipping) {
        wait_until_resumed();
      } else {
        while (IsAppSuspended() && !IsQuitRequested() && !replay_input_exhausted()) {
        }
      }
      Result r{replay_polls(), Read()};
      end_replay();
      return r;
    };
    const Result through = play(false);
    EXPECT_EQ(play(true), through) << "resumed at poll " << resume;
    EXPECT_GE(through.polls, resume) << resume;
  }
}
