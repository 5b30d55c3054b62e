// The game played with a pad as players hold one: an SDL virtual game
// controller, d-pad and left stick, A, B, Start, plugged in and pulled out.

#include <SDL.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/shell/attract_mode.h"
#include "game/shell/game_world.h"
#include "game/shell/menu.h"
#include "game/shell/options.h"
#include "game/shell/report.h"
#include "platform/joystick_driver.h"
#include "platform/paths.h"
#include "shell_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/virtual_pad.h"

namespace {

class GamepadShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The offscreen window never gets the focus, and SDL drops pad input to
    // a program without it unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  void TearDown() override {
    SetJoystickDriver(nullptr);
    pad.Unplug();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    ShellTest::TearDown();
  }

  void PlugPad() {
    std::string error;
    ASSERT_TRUE(pad.Plug(error)) << error;
  }
  // A new game, the ship at rest at its start.
  static void Play() {
    new_game(game_world);
    GameState = kStatePlaying;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) main_loop_pass();
  }
  void Press(int button) {
    pad.Button(button, true);
    Frames(1);
    pad.Button(button, false);
  }

  VirtualPad pad;
};

}  // namespace

TEST_F(GamepadShellTest, ShipTurnsAndThrustsWithTheDpadAndAFirmStick) {
  PlugPad();
  Start();
  Play();
  Frames(1);  // the frame the intro ended in has read its input
  constexpr int kNone = -1;
  const struct {
    const char* what;
    int dpad;
    double x, y;
    float turn;  // per frame
    int thrust;
  } cases[] = {
      {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0.0, 0.0, -4.0f, 0},
      {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, 0.0, 0.0, 0.0f, 1},
      {"stick right at 80 %", kNone, 0.8, 0.0, 4.0f, 0},
      {"stick left at 80 %", kNone, -0.8, 0.0, -4.0f, 0},
      {"stick right at 50 %", kNone, 0.5, 0.0, 0.0f, 0},
      {"stick up at 50 %", kNone, 0.0, -0.5, 0.0f, 0},
      {"stick up-left at 80 % of a round gate", kNone, -0.566, -0.566, -4.0f, 1},
      {"stick up-right at 80 % on each axis", kNone, 0.8, -0.8, 4.0f, 1},
  };
  for (const auto& c : cases) {
    if (c.dpad != kNone) pad.Button(c.dpad, true);
    pad.Stick(c.x, c.y);
    const float before = game_world.player.rotation;
    Frames(3);
    EXPECT_EQ(game_world.player.rotation - before, 3 * c.turn) << c.what;
    EXPECT_EQ(game_world.player.thrust_on, c.thrust) << c.what;
    if (c.dpad != kNone) pad.Button(c.dpad, false);
    pad.Stick(0.0, 0.0);
    Frames(1);
    EXPECT_EQ(game_world.player.thrust_on, 0) << c.what << ", let go";
  }
  ASSERT_EQ(GameState, kStatePlaying);
}

TEST_F(GamepadShellTest, AFiresOncePerPressBCloaksStartPausesAndResumes) {
  PlugPad();
  Start();
  Play();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  Frames(20);
  EXPECT_EQ(game_world.shots.Count(), 1) << "held, it fires once";
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  Frames(1);
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(game_world.shots.Count(), 2);

  EXPECT_EQ(game_world.player.cloak_ctr, 0);
  Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(game_world.player.cloak_ctr, 200);

  for (int button : {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_X}) {
    Press(button);
    EXPECT_EQ(GameState, kStateMenu) << button;
    EXPECT_EQ(game_paused, 1) << button;
    Frames(2);
    Press(button);
    EXPECT_EQ(GameState, kStatePlaying) << button;
    EXPECT_EQ(game_paused, 0) << button;
    Frames(1);  // the release seen before the next press
  }
  EXPECT_EQ(game_world.shots.Count(), 2) << "no other button fired";
}

TEST_F(GamepadShellTest, APadPluggedInAfterStartSteers) {
  Start();
  Play();
  Frames(2);
  PlugPad();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Frames(2);
  EXPECT_EQ(game_world.player.rotation, -8.0f);
}

TEST_F(GamepadShellTest, PullingThePadOutMidThrustStopsTheThrust) {
  PlugPad();
  Start();
  Play();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Frames(10);
  ASSERT_EQ(game_world.player.thrust_on, 1);
  const float speed = game_world.player.speed, rotation = game_world.player.rotation;

  pad.Unplug();
  Frames(5);
  EXPECT_EQ(game_world.player.thrust_on, 0);
  EXPECT_LT(game_world.player.speed, speed);
  EXPECT_EQ(game_world.player.rotation, rotation);
  EXPECT_EQ(GameState, kStatePlaying);

  // Plugged back in, it steers again.
  PlugPad();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Frames(1);
  EXPECT_EQ(game_world.player.rotation, rotation + 4.0f);
}

TEST_F(GamepadShellTest, MenuPointerFollowsTheDpadAndTheStickAndAClicks) {
  PlugPad();
  Start();
  Frames(1);  // the frame the intro ended in has read its input
  PollSystem();
  ASSERT_EQ(MouseX(), 310);
  ASSERT_EQ(MouseY(), 220);

  // 6 pixels a frame on each axis: down to "Sound Volume".
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Frames(12);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  Frames(1);
  EXPECT_EQ(MouseX(), 310 - 72);
  EXPECT_EQ(MouseY(), 220 + 72);
  ASSERT_EQ(menu_selection(), 2);
  Frames(1);  // the question above read this frame's input
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(sound_level, 0) << "Max steps to Off";

  // A firm push of the stick moves it as well, a light one does not.
  pad.Stick(0.0, -0.5);
  Frames(5);
  EXPECT_EQ(MouseY(), 220 + 72);
  pad.Stick(0.0, -0.8);
  Frames(12);
  pad.Stick(0.0, 0.0);
  Frames(1);
  EXPECT_EQ(MouseY(), 220);
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(GameState, kStatePlaying) << "Start Game";
}

// A whole session played on the pad alone, recorded, then replayed by the
// program with no pad at all.
TEST_F(GamepadShellTest, ASessionPlayedOnThePadReplaysWithoutIt) {
  PlugPad();
  using B = SDL_GameControllerButton;
  struct Step {
    long frame;
    std::function<void()> act;
  };
  auto button = [this](B b, bool down) { return [this, b, down] { pad.Button(b, down); }; };
  auto stick = [this](double x, double y) { return [this, x, y] { pad.Stick(x, y); }; };
  std::vector<std::string> wrong;
  // Checks run when their frame is reached, so they read the state then.
  auto check = [&wrong](const char* what, std::function<bool()> ok) {
    return [&wrong, what, ok] {
      if (!ok()) wrong.push_back(what);
    };
  };
  float rotation_before_stick = 0;
  const Step steps[] = {
      {2, button(SDL_CONTROLLER_BUTTON_A, true)},  // skips the intro
      {4, button(SDL_CONTROLLER_BUTTON_A, false)},
      {8, button(SDL_CONTROLLER_BUTTON_A, true)},  // "Start Game" under the pointer
      {10, button(SDL_CONTROLLER_BUTTON_A, false)},
      {11, check("playing", [] { return GameState == kStatePlaying; })},
      {20, button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)},
      {30, button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false)},
      {31, check("turned left", [] { return game_world.player.rotation == -40.0f; })},
      {35, stick(-0.566, -0.566)},
      {35, [&] { rotation_before_stick = game_world.player.rotation; }},
      {64, check("thrusting", [] { return game_world.player.thrust_on == 1; })},
      {65, stick(0.0, 0.0)},
      {66, check("turned with the stick",
                 [&] { return game_world.player.rotation == rotation_before_stick - 120.0f; })},
      {70, button(SDL_CONTROLLER_BUTTON_A, true)},
      {72, button(SDL_CONTROLLER_BUTTON_A, false)},
      {74, button(SDL_CONTROLLER_BUTTON_A, true)},  // fires once the wait is over
      {76, button(SDL_CONTROLLER_BUTTON_A, false)},
      {85, check("two shots", [] { return game_world.shots.Count() == 2; })},
      {90, button(SDL_CONTROLLER_BUTTON_B, true)},
      {92, button(SDL_CONTROLLER_BUTTON_B, false)},
      {93, check("cloaked", [] { return game_world.player.cloak_ctr > 0; })},
      {100, button(SDL_CONTROLLER_BUTTON_START, true)},
      {102, button(SDL_CONTROLLER_BUTTON_START, false)},
      {103, check("paused", [] { return GameState == kStateMenu && game_paused == 1; })},
      {110, button(SDL_CONTROLLER_BUTTON_X, true)},
      {112, button(SDL_CONTROLLER_BUTTON_X, false)},
      {113, check("resumed", [] { return GameState == kStatePlaying; })},
      {120, button(SDL_CONTROLLER_BUTTON_START, true)},
      {122, button(SDL_CONTROLLER_BUTTON_START, false)},
      // Down to "Quit Current Game", then to "Exit Game".
      {125, button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)},
      {155, button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false)},
      {160, button(SDL_CONTROLLER_BUTTON_A, true)},
      {162, button(SDL_CONTROLLER_BUTTON_A, false)},
      {163, check("quit", [] { return GameState == kStateMenu && game_paused == 0; })},
      {170, button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true)},
      {200, button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false)},
      {205, button(SDL_CONTROLLER_BUTTON_A, true)},
      // A press that missed its row would leave the game running for ever.
      {400,
       [&wrong] {
         wrong.push_back("ended by frame 400");
         exit_flag = 1;
       }},
  };
  for (const Step& step : steps) AtFrame(step.frame, step.act);

  GameOptions options;
  options.windowed = options.fast = true;
  options.record = (dir_ / "pad.qkr").string();
  ASSERT_EQ(run_game(options), 0);
  for (const std::string& what : wrong) ADD_FAILURE() << "while recording, not " << what;
  EXPECT_EQ(exit_flag, 1);
  const std::string played = game_report();
  pad.Unplug();

  const ProgramRun replayed =
      // The program beside the tests' folder, found from this one: the
      // build directory's name need not make sense to this system.
      RunProgram(ProgramDirectory() + "/../quasarok",
                 "--replay " + ShellQuote(options.record) + " --fast --headless --report");
  EXPECT_EQ(replayed.exit_code, 0);
  EXPECT_EQ(replayed.out, played);
}

TEST_F(GamepadShellTest, APadButtonOrStickPushEndsTheAttractCycleAndDoesNothingElse) {
  PlugPad();
  Start();
  set_attract_timing(30, 1000);
  const struct {
    const char* what;
    std::function<void(VirtualPad&, bool)> touch;
  } touches[] = {
      {"A", [](VirtualPad& p, bool on) { p.Button(SDL_CONTROLLER_BUTTON_A, on); }},
      {"Start", [](VirtualPad& p, bool on) { p.Button(SDL_CONTROLLER_BUTTON_START, on); }},
      {"the d-pad", [](VirtualPad& p, bool on) { p.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, on); }},
      {"the stick", [](VirtualPad& p, bool on) { p.Stick(on ? 1.0 : 0.0, 0.0); }},
  };
  for (const auto& touch : touches) {
    PassesUntil(attract_showing, 100);
    ASSERT_TRUE(attract_showing()) << touch.what;
    const int x = MouseX(), y = MouseY();
    touch.touch(pad, true);
    Frames(1);
    EXPECT_FALSE(attract_showing()) << touch.what;
    EXPECT_EQ(MouseX(), x) << touch.what << ": the pointer stays";
    EXPECT_EQ(MouseY(), y) << touch.what << ": the pointer stays";
    touch.touch(pad, false);
    Frames(2);
    EXPECT_EQ(GameState, kStateMenu) << touch.what << ": A must not click Start Game";
  }
}
