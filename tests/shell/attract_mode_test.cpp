// The attract cycle on the idle start menu: when it starts, that any input
// ends it at once and does nothing else, and where it never runs.

#include "game/shell/attract_mode.h"

#include <filesystem>
#include <fstream>

#include "game/shell/controls_card.h"
#include "gfx/draw2d.h"
#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/pixmap.h"
#include "shell_fixture.h"
#include "tests/shell/same_picture.h"

namespace {

long NextFrame() {
  return frames_presented() + 1;
}

// The hall of fame with one game of `name`, as drawn on black.
std::shared_ptr<TPixmap> HallOfFameWith(const std::string& name) {
  HallOfFameEntry game;
  game.score = 4200;
  game.level = 5;
  game.date = "2026-12-13";
  game.name = name;
  SetClsColor(0, 0, 0);
  Cls();
  draw_hall_of_fame({game});
  return GrabPixmap(0, 0, 640, 480);
}

// Left and right end of the ink in the name's place on the first row; both
// 0 when there is none.
std::pair<int, int> NameInk(const TPixmap& picture) {
  int left = 0, right = 0;
  for (int y = 222; y < 250; ++y)
    for (int x = 400; x < 640; ++x)
      if ((picture.ReadPixel(x, y) & 0xFFFFFF) != 0) {
        if (right == 0 || x < left) left = x;
        right = std::max(right, x + 1);
      }
  return {left, right};
}

}  // namespace

TEST_F(ShellTest, TheAttractCycleStartsAfterTheIdleTimeAndEndsOnAnyInput) {
  Start();
  // Input keeps it away: a pointer move just before it was due starts the wait again.
  EXPECT_EQ(PassesUntil(attract_showing, kAttractIdleFrames - 10), kAttractIdleFrames - 10);
  MoveTo(300, 300);
  // The frame that saw the move, then the whole wait.
  EXPECT_EQ(PassesUntil(attract_showing), kAttractIdleFrames + 1);
  // After the hall of fame's few seconds the menu comes back by itself.
  EXPECT_EQ(PassesUntil([] { return !attract_showing(); }), kHallOfFameShowFrames);

  set_attract_timing(30, 1000);  // the same, sooner

  const struct {
    const char* what;
    std::function<void()> input;
  } inputs[] = {
      {"Escape", [] { Key(KEY_ESCAPE); }},  // would end the program
      {"a click on Start Game", [] { Click(320, 215); }},
      {"a click on Exit Game", [] { Click(320, 375); }},
      {"F1", [] { Key(KEY_F1); }},
      {"a pointer move", [] { MoveTo(320, 300); }},
      {"the wheel", [] { Emit(EVENT_MOUSEWHEEL, 1); }},
  };
  for (const auto& input : inputs) {
    PassesUntil(attract_showing);
    ASSERT_TRUE(attract_showing()) << input.what;
    AtFrame(NextFrame(), input.input);
    main_loop_pass();
    main_loop_pass();
    EXPECT_FALSE(attract_showing()) << input.what;
    EXPECT_FALSE(controls_card_open()) << input.what;
    EXPECT_EQ(exit_flag, 0) << input.what;
    EXPECT_EQ(GameState, kStateMenu) << input.what;
    EXPECT_EQ(game_paused, 0) << input.what;
  }
}

TEST_F(ShellTest, TheStartMenuComesBackExactlyAsItWas) {
  Start();
  set_attract_timing(100, 1000);
  CapturePresents(true);
  PassesUntil([] { return frames_presented() % 50 == 0; });  // any frame will do
  const auto menu = LastPresentCapture();
  PassesUntil(attract_showing);
  ASSERT_TRUE(attract_showing());
  main_loop_pass();
  const auto cycle = LastPresentCapture();
  AtFrame(NextFrame(), [] { Key(KEY_A); });
  main_loop_pass();
  main_loop_pass();
  const auto back = LastPresentCapture();
  CapturePresents(false);
  ASSERT_TRUE(menu && cycle && back);
  EXPECT_FALSE(SamePicture(*menu, *cycle));
  EXPECT_TRUE(SamePicture(*menu, *back));
}

TEST_F(ShellTest, TheAttractCycleNeverRunsOnThePauseMenuNorWhenTurnedOff) {
  Start();
  AtFrame(NextFrame(), [] { Click(320, 215); });
  PassesUntil([] { return GameState == kStatePlaying; }, 5);
  AtFrame(NextFrame(), [] { Key(KEY_ESCAPE); });
  PassesUntil([] { return game_paused == 1; }, 5);
  set_attract_timing(30, 1000);
  EXPECT_EQ(PassesUntil(attract_showing, 100), 100);

  AtFrame(NextFrame(), [] { Click(320, 375); });  // "Quit Current Game"
  PassesUntil([] { return game_paused == 0; }, 5);
  EXPECT_EQ(PassesUntil(attract_showing, 100), 31) << "on the start menu it does";
  enable_attract_mode(false);  // --no-demo
  set_attract_timing(30, 1000);
  EXPECT_EQ(PassesUntil(attract_showing, 100), 100);
}

TEST_F(ShellTest, TheHallOfFameShowsNamesAsWrittenAndOnTheScreen) {
  Start();
  // A letter of two bytes draws as one: as wide as its plain twin, not as
  // the two glyphs of its bytes.
  const auto plain = HallOfFameWith("Zoe");
  for (const char* name : {"Zo\xC3\xAB", "Zo\xC3\xA9"}) {
    const auto accented = HallOfFameWith(name);
    EXPECT_FALSE(SamePicture(*accented, *plain)) << name;
    EXPECT_EQ(NameInk(*accented).first, NameInk(*plain).first) << name;
    EXPECT_NEAR(NameInk(*accented).second, NameInk(*plain).second, 2) << name;
  }
  // Letters the font lacks show as one substitute each, whichever they are.
  const auto xiaoming = HallOfFameWith("\xE5\xB0\x8F\xE6\x98\x8E");
  EXPECT_TRUE(SamePicture(*xiaoming, *HallOfFameWith("\xE6\x98\x8E\xE5\xB0\x8F")));
  EXPECT_GT(NameInk(*xiaoming).second, 0);
  EXPECT_LT(NameInk(*xiaoming).second,
            NameInk(*HallOfFameWith("\xE6\x98\x8E\xE6\x98\x8E\xE6\x98\x8E")).second);
  // The longest name there can be stays on the screen.
  const auto longest = HallOfFameWith(std::string(kPlayerNameMax, 'W'));
  EXPECT_GT(NameInk(*longest).first, 0);
  EXPECT_LE(NameInk(*longest).second, 632);
}
