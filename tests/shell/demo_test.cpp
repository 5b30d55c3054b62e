// Demos in the attract cycle: when they show, that any input ends them at
// once, and that nothing a demo does reaches the player's run or files.

#include "game/shell/demo.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/shell/attract_mode.h"
#include "game/shell/game_records.h"
#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/pixmap.h"
#include "platform/random.h"
#include "shell_fixture.h"
#include "tests/shell/same_picture.h"

namespace fs = std::filesystem;

namespace {

std::map<fs::path, std::string> FilesUnder(const fs::path& dir) {
  std::map<fs::path, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return files;
}

// The one game in the hall of fame, with a demo that turns and fires for
// `frames` frames: it scores within a few seconds.
void KeepTurningDemo(long frames) {
  ReplayLog log;
  log.version = 2;  // as demos were kept before frames read their input whole
  log.seed = 12345;
  log.end_frame = frames;
  log.events.push_back({0, 2, EVENT_KEYDOWN, KEY_LEFT, 0, 0, 0});
  for (long f = 0; f < frames; f += 6) {
    log.events.push_back({f, 3, EVENT_KEYDOWN, KEY_LCONTROL, 0, 0, 0});
    log.events.push_back({f, 4, EVENT_KEYUP, KEY_LCONTROL, 0, 0, 0});
  }
  fs::create_directories("data/games");
  std::string error;
  ASSERT_TRUE(write_replay("data/games/" + demo_name("game-test-1.qkr"), log, error)) << error;
  std::ofstream("data/games/game-test-1.qkr") << "the whole run";
  HallOfFameEntry game;
  game.score = 900;
  game.level = 2;
  game.date = "2026-12-01";
  game.name = "earlier";
  game.recording = "game-test-1.qkr";
  std::ofstream("data/halloffame.dat") << hall_of_fame_text({game});
}

long NextFrame() {
  return frames_presented() + 1;
}

}  // namespace

TEST_F(ShellTest, TheHallOfFameGamesDemosComeBeforeTheShippedOnes) {
  EXPECT_TRUE(demo_paths().empty());
  fs::create_directories("data/demos");
  for (const char* name : {"b.qkr", "a.qkr", "notes.txt"}) {
    std::ofstream("data/demos/" + std::string(name)) << "a demo";
  }
  EXPECT_EQ(demo_paths(), (std::vector<std::string>{"data/demos/a.qkr", "data/demos/b.qkr"}));
  KeepTurningDemo(300);
  EXPECT_EQ(demo_paths(), std::vector<std::string>{"data/games/" + demo_name("game-test-1.qkr")});
}

TEST_F(ShellTest, TheCycleShowsTheDemosWithTheHallOfFameBetween) {
  KeepTurningDemo(300);
  Start();
  PassesUntil(demo_playing, 100);
  MoveTo(300, 300);
  // The frame that saw the move, then the whole wait.
  EXPECT_EQ(PassesUntil(demo_playing), kAttractIdleFrames + 1);
  EXPECT_TRUE(attract_showing());
  EXPECT_EQ(GameState, kStateMenu) << "the run itself stays on the menu";
  set_attract_timing(30, 20);
  // The demo plays to its end, the hall of fame shows, the next demo starts.
  EXPECT_EQ(PassesUntil([] { return !demo_playing(); }, 1000), 299);
  EXPECT_TRUE(attract_showing());
  EXPECT_EQ(PassesUntil(demo_playing, 1000), 20);
}

TEST_F(ShellTest, AnyInputEndsADemoAtOnceAndTheMenuIsAsItWas) {
  KeepTurningDemo(5000);
  Start();
  set_attract_timing(30, 1000);
  CapturePresents(true);
  main_loop_pass();
  const auto menu = LastPresentCapture();
  const int32_t random_state = RandomState();
  const int pointer_x = MouseX(), pointer_y = MouseY();
  const int32_t score = game_world.player.score;
  const struct {
    const char* what;
    std::function<void()> input;
    bool moves_pointer;
  } inputs[] = {
      {"A", [] { Key(KEY_A); }, false},
      {"Escape", [] { Key(KEY_ESCAPE); }, false},  // would end the program
      {"fire", [] { Key(KEY_LCONTROL); }, false},
      {"a click on Start Game", [] { Click(320, 215); }, true},
  };
  for (const auto& input : inputs) {
    PassesUntil(demo_playing);
    PassesUntil([] { return demo_world().player.score > 0; });
    ASSERT_GT(demo_world().player.score, 0) << input.what;
    AtFrame(NextFrame(), input.input);
    main_loop_pass();
    main_loop_pass();
    EXPECT_FALSE(demo_playing()) << input.what;
    EXPECT_FALSE(attract_showing()) << input.what;
    EXPECT_EQ(exit_flag, 0) << input.what;
    EXPECT_EQ(GameState, kStateMenu) << input.what;
    EXPECT_EQ(game_world.player.score, score) << input.what;
    EXPECT_EQ(RandomState(), random_state) << input.what;
    if (!input.moves_pointer) {
      const auto back = LastPresentCapture();
      ASSERT_TRUE(menu && back);
      EXPECT_TRUE(SamePicture(*menu, *back)) << input.what;
      EXPECT_EQ(MouseX(), pointer_x);
      EXPECT_EQ(MouseY(), pointer_y);
    }
  }
  CapturePresents(false);
}

// A demo that scores far above the player's best touches no saved file;
// a quit in the middle of it saves the player's own best and nothing else.
TEST_F(ShellTest, ADemoLeavesEverySavedFileAsItWas) {
  KeepTurningDemo(5000);
  Start();
  game_world.player.best_sc = 70;
  exit_path();  // every save the run makes, as the player left them
  const auto saved = FilesUnder("data");
  ASSERT_TRUE(saved.count(fs::path("data/hiscore.dat")));

  begin_game_records(nullptr);
  set_attract_timing(30, 1000);
  PassesUntil(demo_playing);
  PassesUntil([] { return demo_world().player.score > 100; });
  ASSERT_GT(demo_world().player.score, 100);
  AtFrame(NextFrame(), [] { Key(KEY_A); });
  PassesUntil([] { return !demo_playing(); }, 5);
  EXPECT_EQ(FilesUnder("data"), saved) << "after the demo";

  PassesUntil(demo_playing);
  PassesUntil([] { return demo_world().player.score > 100; });
  ASSERT_TRUE(demo_playing());
  exit_path();  // a window close or a signal in the middle of the demo
  EXPECT_FALSE(demo_playing());
  EXPECT_EQ(game_world.player.best_sc, 70);
  EXPECT_EQ(FilesUnder("data"), saved) << "after a quit during the demo";
}
