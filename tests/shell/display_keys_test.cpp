// F11 and Alt+Enter switch between full screen and a window; the choice is
// remembered for the next start, and the command line wins over it.

#include "game/shell/display_keys.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell_fixture.h"

namespace {

// An Alt in `mods` is the left Alt held around the key, as a keyboard gives it.
void PressWith(int32_t key, int32_t mods) {
  const bool alt = (mods & MODIFIER_ALT) != 0 && key != KEY_LALT;
  if (alt) TEvent::Create(EVENT_KEYDOWN, {}, KEY_LALT, MODIFIER_ALT)->Emit();
  TEvent::Create(EVENT_KEYDOWN, {}, key, mods)->Emit();
  TEvent::Create(EVENT_KEYUP, {}, key, mods)->Emit();
  if (alt) TEvent::Create(EVENT_KEYUP, {}, KEY_LALT, 0)->Emit();
}

std::string Settings() {
  std::ifstream in("data/settings.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FullScreen() {
  return GraphicsDepth() != 0;
}

}  // namespace

TEST_F(ShellTest, DisplayKeysSwitchBetweenFramesAndAreRemembered) {
  Start();
  main_loop_pass();  // the frame the intro ended in has read its input
  ASSERT_FALSE(FullScreen());
  const int32_t f11 = KEY_F1 + 10;
  const struct {
    int32_t key, mods;
    bool full_screen;  // after the next present
    const char* saved;
  } steps[] = {
      {f11, 0, true, "fullscreen 1\n"},
      {KEY_ENTER, MODIFIER_ALT, false, "fullscreen 0\n"},
      {KEY_ENTER, 0, false, "fullscreen 0\n"},  // Enter alone is no display key
      {KEY_ENTER, MODIFIER_ALT | MODIFIER_SHIFT, true, "fullscreen 1\n"},
      {KEY_LALT, MODIFIER_ALT, true, "fullscreen 1\n"},
  };
  for (const auto& step : steps) {
    PressWith(step.key, step.mods);
    main_loop_pass();
    EXPECT_EQ(FullScreen(), step.full_screen) << step.key << " mods " << step.mods;
    EXPECT_EQ(Settings(), step.saved) << step.key << " mods " << step.mods;
  }
  // The surface stays the game's 640 x 480 and the menu keeps running.
  EXPECT_EQ(GraphicsWidth(), 640);
  EXPECT_EQ(GraphicsHeight(), 480);
  EXPECT_EQ(GameState, kStateMenu);
  EXPECT_EQ(exit_flag, 0);

  // Two presses before one present cancel out.
  PressWith(f11, 0);
  PressWith(f11, 0);
  main_loop_pass();
  EXPECT_TRUE(FullScreen());
}

TEST_F(ShellTest, TheCommandLineWinsOverTheRememberedChoice) {
  const struct {
    const char* saved;  // null: no file
    bool windowed, smooth, headless;
    bool full_screen;
  } cases[] = {
      {nullptr, false, false, false, true},  // full screen by default
      {"fullscreen 0\n", false, false, false, false},
      {"fullscreen 1\n", false, false, false, true},
      {"fullscreen 1\n", true, false, false, false},
      {"fullscreen 1\n", false, false, true, false},
      {"fullscreen 0\n", false, true, false, true},
      {"garbage\nfullscreen 7\n", false, false, false, true},
      {"# a note\nfullscreen 0\n", false, false, false, false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("data/settings.dat");
    if (c.saved) std::ofstream("data/settings.dat") << c.saved;
    GameOptions options;
    options.windowed = c.windowed;
    options.smooth = c.smooth;
    options.headless = c.headless;
    EXPECT_EQ(opens_full_screen(options), c.full_screen)
        << (c.saved ? c.saved : "(none)") << c.windowed << c.smooth << c.headless;
  }
}
