// The end-to-end tests' input: parsed from its script and played into the
// window system's queue as frames are presented.

#include "platform/test_input.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input.h"

namespace {

TEST(TestInput, ScriptsParseStepByStepAndBadStepsAreLeftOut) {
  const struct {
    const char* script;
    std::vector<TestInputStep> steps;
  } cases[] = {
      {"", {}},
      {"5 tap Escape", {{5, 5, 1, "tap", "Escape"}}},
      {" 2-9/3 down Left Ctrl ; 4 click 100 50;",
       {{2, 9, 3, "down", "Left Ctrl"}, {4, 4, 1, "click", "", 100, 50}}},
      {"7-8 up Up", {{7, 8, 1, "up", "Up"}}},
      // No frame, frame 0, a range backwards, a step of 0, an unknown action,
      // a key missing, a click without its place: each dropped alone.
      {"tap Escape; 0 tap Escape; 5-4 tap Escape; 1-5/0 tap Escape; 3 wiggle; 3 tap; 3 click 1;"
       "6 tap Space",
       {{6, 6, 1, "tap", "Space"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto steps = ParseTestInput(c.script);
    ASSERT_EQ(steps.size(), c.steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].first, c.steps[i].first);
      EXPECT_EQ(steps[i].last, c.steps[i].last);
      EXPECT_EQ(steps[i].every, c.steps[i].every);
      EXPECT_EQ(steps[i].action, c.steps[i].action);
      EXPECT_EQ(steps[i].key, c.steps[i].key);
      EXPECT_EQ(steps[i].x, c.steps[i].x);
      EXPECT_EQ(steps[i].y, c.steps[i].y);
    }
  }
}

long presented = 0;

class TestInputDriver : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
  void SetUp() override {
    presented = 0;
    SetInputWindow(nullptr, 1.0f, 0, 0);
    EnablePolledInput();
  }
  void TearDown() override {
    SetSystemDriver(nullptr);
    PollSystem();
    DisablePolledInput();
  }
};

// Each frame's input is seen by the polls after that frame is presented,
// frames skipped between two polls included; the wrapped driver still
// delivers it.
TEST_F(TestInputDriver, AFramesInputArrivesAfterItIsPresented) {
  TTestInputDriver driver(
      PlatformSystemDriver(), [] { return presented; },
      ParseTestInput("2 tap Space; 3-7/2 tap Left Ctrl; 4 click 100 50"),
      /*escape_after=*/6);
  SetSystemDriver(&driver);
  const struct {
    long frame;  // presented before the poll
    int space, ctrl, escape, clicks;
  } cases[] = {
      {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 1, 0, 0, 0}, {2, 0, 0, 0, 0},
      {3, 0, 1, 0, 0}, {4, 0, 0, 0, 1}, {5, 0, 1, 0, 0}, {7, 0, 1, 2, 0},  // frames 6 and 7 at once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    presented = c.frame;
    EXPECT_EQ(KeyHitCount(KEY_SPACE), c.space);
    EXPECT_EQ(KeyHitCount(KEY_LCONTROL), c.ctrl);
    EXPECT_EQ(KeyHitCount(KEY_ESCAPE), c.escape);
    const int clicks = MouseHitCount(MOUSE_LEFT);
    EXPECT_EQ(clicks, c.clicks);
    if (clicks) {
      EXPECT_EQ(MouseX(), 100);
      EXPECT_EQ(MouseY(), 50);
    }
  }
}

}  // namespace
