// Pads SDL knows as game controllers, read through their mapping, and pads
// plugged in and pulled out while the program runs.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/input.h"
#include "platform/joystick_driver.h"
#include "tests/support/environment.h"
#include "tests/support/virtual_pad.h"

namespace {

class InputGamepad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK); }

  void SetUp() override { SetJoystickDriver(nullptr); }
  void TearDown() override { SetJoystickDriver(nullptr); }

  static void Plug(VirtualPad& pad, Uint16 product = 0x0101) {
    std::string error;
    ASSERT_TRUE(pad.Plug(error, SDL_JOYSTICK_TYPE_GAMECONTROLLER, product)) << error;
  }
};

}  // namespace

TEST_F(InputGamepad, StickPastThreeQuartersReadsTheEndStop) {
  VirtualPad pad;
  Plug(pad);
  ASSERT_EQ(CountJoysticks(), 1);
  constexpr float kProportional = 2.0f;  // expect the stick's own fraction
  const struct {
    double x, y;
    float want_x, want_y;
  } cases[] = {
      {0.0, 0.0, 0.0f, 0.0f},
      {0.5, 0.0, kProportional, 0.0f},
      {-0.74, 0.0, kProportional, 0.0f},
      {0.76, 0.0, 1.0f, 0.0f},
      {-0.8, 0.0, -1.0f, 0.0f},
      {0.0, -0.8, 0.0f, -1.0f},
      {-1.0, 1.0, -1.0f, 1.0f},
      {0.8, -0.8, 1.0f, -1.0f},
      // Diagonals on a round gate: 80 % and all of the travel.
      {-0.566, -0.566, -1.0f, -1.0f},
      {0.707, 0.707, 1.0f, 1.0f},
      // Leaning well off the diagonal: only the main axis is full.
      {0.8, 0.2, 1.0f, kProportional},
      {-0.3, -0.78, kProportional, -1.0f},
      // Far but not far enough on either axis, or in all.
      {0.5, 0.5, kProportional, kProportional},
  };
  for (const auto& c : cases) {
    pad.Stick(c.x, c.y);
    const float x = JoystickAxisX(0), y = JoystickAxisY(0);
    const std::string where = std::to_string(c.x) + ", " + std::to_string(c.y);
    if (c.want_x == kProportional) {
      EXPECT_NEAR(x, c.x, 1e-4) << where;
      EXPECT_NE(std::abs(x), 1.0f) << where;
    } else {
      EXPECT_EQ(x, c.want_x) << where;
    }
    if (c.want_y == kProportional) {
      EXPECT_NEAR(y, c.y, 1e-4) << where;
      EXPECT_NE(std::abs(y), 1.0f) << where;
    } else {
      EXPECT_EQ(y, c.want_y) << where;
    }
  }
  // SDL's lowest value is one step past the others' end: still exactly -1.
  pad.RawAxis(0, SDL_JOYSTICK_AXIS_MIN);
  EXPECT_EQ(JoystickAxisX(0), -1.0f);
}

TEST_F(InputGamepad, DpadDrivesXAndYOverTheStickAndTheHat) {
  VirtualPad pad;
  Plug(pad);
  CountJoysticks();
  EXPECT_EQ(JoystickHat(0), -1.0f);

  pad.Stick(0.3, 0.4);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(JoystickAxisX(0), -1.0f);
  EXPECT_NEAR(JoystickAxisY(0), 0.4f, 1e-4);
  EXPECT_EQ(JoystickHat(0), 0.75f);

  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_EQ(JoystickAxisY(0), -1.0f);
  EXPECT_EQ(JoystickHat(0), 0.875f);

  // Left and right at once cancel out: the stick has X again.
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_NEAR(JoystickAxisX(0), 0.3f, 1e-4);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_EQ(JoystickAxisX(0), 1.0f);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(JoystickAxisY(0), 1.0f);
  EXPECT_EQ(JoystickHat(0), 0.375f);
}

TEST_F(InputGamepad, ButtonsAsTheGameCountsThem) {
  VirtualPad pad;
  Plug(pad);
  CountJoysticks();
  const struct {
    int pad_button;
    int game_button;  // -1: none of fire, cloak or pause
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, 0},      {SDL_CONTROLLER_BUTTON_B, 1},
      {SDL_CONTROLLER_BUTTON_START, 2},  {SDL_CONTROLLER_BUTTON_X, 2},
      {SDL_CONTROLLER_BUTTON_Y, -1},     {SDL_CONTROLLER_BUTTON_BACK, -1},
      {SDL_CONTROLLER_BUTTON_GUIDE, -1}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, -1},
  };
  for (const auto& c : cases) {
    for (int b = 0; b < kJoystickButtons; ++b) JoystickHitCount(b, 0);
    pad.Button(c.pad_button, true);
    for (int b = 0; b < kJoystickButtons; ++b) {
      EXPECT_EQ(JoystickHitCount(b, 0), b == c.game_button ? 1 : 0)
          << "pad button " << c.pad_button << ", game button " << b;
    }
    pad.Button(c.pad_button, false);
  }
  // Start held while X is pressed is still one press of button 2.
  JoystickHitCount(2, 0);
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(JoystickHitCount(2, 0), 1);
  pad.Button(SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_EQ(JoystickHitCount(2, 0), 0);
  EXPECT_EQ(JoystickDown(2, 0), 1);
}

// A player's own mapping, with the d-pad on a hat as many real pads have it.
TEST_F(InputGamepad, PlayersOwnMappingFromTheEnvironment) {
  std::string error;
  char guid[40];
  {
    VirtualPad probe;
    ASSERT_TRUE(probe.Plug(error, SDL_JOYSTICK_TYPE_UNKNOWN, 0x0202, 1)) << error;
    ASSERT_FALSE(SDL_IsGameController(0)) << "SDL must not know it on its own";
    SDL_JoystickGetGUIDString(probe.Guid(), guid, sizeof guid);
  }
  // SDL reads the environment when its joysticks start, as at program start.
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  ASSERT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
  const std::string mapping = std::string(guid) +
                              ",Own pad,a:b3,b:b2,start:b0,leftx:a1,lefty:a0,"
                              "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,";
  SetEnv("SDL_GAMECONTROLLERCONFIG", mapping);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  UnsetEnv("SDL_GAMECONTROLLERCONFIG");

  VirtualPad pad;
  ASSERT_TRUE(pad.Plug(error, SDL_JOYSTICK_TYPE_UNKNOWN, 0x0202, 1)) << error;
  ASSERT_EQ(CountJoysticks(), 1);
  pad.Button(3, true);
  pad.Button(0, true);
  pad.Axis(1, -0.8);
  pad.Hat(SDL_HAT_DOWN);
  EXPECT_EQ(JoystickHitCount(0, 0), 1);
  EXPECT_EQ(JoystickHitCount(2, 0), 1);
  EXPECT_EQ(JoystickDown(1, 0), 0);
  EXPECT_EQ(JoystickAxisX(0), -1.0f);
  EXPECT_EQ(JoystickAxisY(0), 1.0f);
}

TEST_F(InputGamepad, PadsComeAndGoOnTheirOwnPorts) {
  EXPECT_EQ(CountJoysticks(), 0);
  EXPECT_EQ(JoystickAxisX(0), 0.0f);

  // Plugged in after the count: the first free ports, in order.
  VirtualPad first, second;
  Plug(first, 0x0101);
  Plug(second, 0x0102);
  first.Stick(-1.0, 0.0);
  second.Stick(1.0, 0.0);
  EXPECT_EQ(JoystickAxisX(0), -1.0f);
  EXPECT_EQ(JoystickAxisX(1), 1.0f);

  // Pulled out mid-thrust with fire held: let go, and no press appears.
  first.Stick(0.0, -1.0);
  first.Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(JoystickAxisY(0), -1.0f);
  EXPECT_EQ(JoystickHitCount(0, 0), 1);
  first.Unplug();
  EXPECT_EQ(JoystickAxisY(0), 0.0f);
  EXPECT_EQ(JoystickAxisX(0), 0.0f);
  EXPECT_EQ(JoystickDown(0, 0), 0);
  EXPECT_EQ(JoystickHitCount(0, 0), 0);
  EXPECT_EQ(JoystickAxisX(1), 1.0f) << "the other pad keeps its port";

  // Back on its own port, even with another port free before it.
  second.Unplug();
  Plug(second, 0x0102);
  second.Stick(0.0, 1.0);
  EXPECT_EQ(JoystickAxisY(1), 1.0f);
  EXPECT_EQ(JoystickAxisY(0), 0.0f);

  // A pad never seen before takes the first free port.
  VirtualPad third;
  Plug(third, 0x0103);
  third.Button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(JoystickHitCount(1, 0), 1);
  // The first comes back and finds its port taken: the next free one.
  Plug(first, 0x0101);
  first.Button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(JoystickHitCount(1, 2), 1);
  EXPECT_EQ(JoystickHitCount(1, 0), 0);

  // A new count keeps them where they are.
  EXPECT_EQ(CountJoysticks(), 3);
  EXPECT_EQ(JoystickDown(1, 2), 1);
  EXPECT_EQ(JoystickAxisY(1), 1.0f);
}
