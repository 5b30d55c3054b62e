// F1 shows the controls over the start or pause menu until the next key or
// click, which does nothing else.

#include "game/shell/controls_card.h"

#include "gfx/gl/gl_graphics_driver.h"
#include "shell_fixture.h"
#include "tests/shell/same_picture.h"

// Each closer is tried with the card freshly opened over the start menu. Afterwards nothing the
// closer would normally do may have happened: no exit, no game started, and no Escape or left
// click still counted as a hit.
TEST_F(ShellTest, TheControlsCardClosesOnTheNextInputWhichDoesNothingElse) {
  Start();
  const struct {
    const char* what;
    std::function<void()> close;
  } closers[] = {
      {"Escape", [] { Key(KEY_ESCAPE); }},  // would end the program
      {"a click on Start Game", [] { Click(320, 215); }},
      {"a click on Exit Game", [] { Click(320, 375); }},
      {"space", [] { Key(KEY_SPACE); }},
      {"F1 again", [] { Key(KEY_F1); }},
  };
  for (const auto& closer : closers) {
    // The input is scheduled for the frame after the last one presented, and the two passes run
    // past that frame.
    AtFrame(frames_presented() + 1, [] { Key(KEY_F1); });
    main_loop_pass();
    main_loop_pass();
    ASSERT_TRUE(controls_card_open()) << closer.what;
    AtFrame(frames_presented() + 1, closer.close);
    main_loop_pass();
    main_loop_pass();
    EXPECT_FALSE(controls_card_open()) << closer.what;
    EXPECT_EQ(exit_flag, 0) << closer.what;
    EXPECT_EQ(GameState, kStateMenu) << closer.what;
    // Zero here means the closing press was not left pending for the menu to read later.
    EXPECT_EQ(KeyHitCount(KEY_ESCAPE) + MouseHitCount(MOUSE_LEFT), 0) << closer.what;
  }
  // Closed, the menu acts again.
  AtFrame(frames_presented() + 1, [] { Key(KEY_ESCAPE); });
  main_loop_pass();
  main_loop_pass();
  // Escape with no card open ends the program, so the closes above left the menu's input working.
  EXPECT_EQ(exit_flag, 1);
}

TEST_F(ShellTest, TheControlsCardShowsOverThePauseMenuOnly) {
  Start();
  AtFrame(frames_presented() + 1, [] { Click(320, 215); });
  PassesUntil([] { return GameState == kStatePlaying; }, 5);
  // In play F1 does nothing, now or at the next pause.
  AtFrame(frames_presented() + 1, [] { Key(KEY_F1); });
  main_loop_pass();
  main_loop_pass();
  AtFrame(frames_presented() + 1, [] { Key(KEY_ESCAPE); });
  PassesUntil([] { return game_paused == 1; }, 5);
  main_loop_pass();
  // The F1 pressed during play opened nothing, neither then nor once the pause menu came up.
  EXPECT_FALSE(controls_card_open());

  AtFrame(frames_presented() + 1, [] { Key(KEY_F1); });
  main_loop_pass();
  main_loop_pass();
  ASSERT_TRUE(controls_card_open());
  // The resume key only closes the card; the game stays paused.
  AtFrame(frames_presented() + 1, [] { Key(KEY_SPACE); });
  main_loop_pass();
  main_loop_pass();
  EXPECT_FALSE(controls_card_open());
  EXPECT_EQ(game_paused, 1);
  EXPECT_EQ(GameState, kStateMenu);
}

TEST_F(ShellTest, TheControlsCardCoversTheMenuAndLeavesItsPictureAlone) {
  Start();
  CapturePresents(true);
  main_loop_pass();
  main_loop_pass();
  // This is the menu's present after two idle passes, before any input. card and after are taken
  // around F1 and the space that closes it.
  const auto menu = LastPresentCapture();
  AtFrame(frames_presented() + 1, [] { Key(KEY_F1); });
  main_loop_pass();
  main_loop_pass();
  const auto card = LastPresentCapture();
  AtFrame(frames_presented() + 1, [] { Key(KEY_SPACE); });
  main_loop_pass();
  main_loop_pass();
  const auto after = LastPresentCapture();
  CapturePresents(false);
  ASSERT_TRUE(menu && card && after);
  EXPECT_FALSE(SamePicture(*menu, *card));
  // Equal pictures before and after the card show that it is drawn over the menu without changing
  // what the menu draws.
  EXPECT_TRUE(SamePicture(*menu, *after)) << "the menu's own picture is unchanged";
}
