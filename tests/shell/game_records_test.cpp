// Games played are saved to the hall of fame with their recordings; the
// table file is merged, never written over when damaged, and a game that
// leaves it takes its recording along.

#include "game/shell/game_records.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/shell/demo.h"
#include "game/shell/replay_file.h"
#include "shell_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  if (fs::is_directory(path)) return "(a directory)";
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

HallOfFameEntry Game(int32_t score, const std::string& recording = "") {
  HallOfFameEntry e;
  e.score = score;
  e.date = "2026-12-01";
  e.name = "earlier";
  e.recording = recording;
  return e;
}

// Ten games saved by another copy, each with its recording file.
void SaveTenGames() {
  HallOfFame table;
  fs::create_directories("data/games");
  for (int i = 1; i <= 10; ++i) {
    const std::string name = "game-old-" + std::to_string(i) + ".qkr";
    std::ofstream("data/games/" + name) << "recording " << i;
    merge_into_hall_of_fame(table, {Game(i * 100, name)});
  }
  std::ofstream("data/halloffame.dat") << hall_of_fame_text(table);
}

}  // namespace

TEST_F(ShellTest, AGameQuitFromThePauseMenuIsSavedWithItsRecording) {
  set_player_name("tester");
  Start();
  AtFrame(frames_presented() + 1, [] { Click(320, 215); });  // "Start Game"
  PassesUntil([] { return GameState == kStatePlaying; }, 5);
  const long started = frames_presented();
  game_world.player.score = 1500;  // as if shot for
  AtFrame(frames_presented() + 1, [] { Key(KEY_ESCAPE); });
  PassesUntil([] { return game_paused == 1; }, 5);
  AtFrame(frames_presented() + 1, [] { Click(320, 375); });  // "Quit Current Game"
  PassesUntil([] { return game_paused == 0; }, 5);
  const long ended = frames_presented();

  const HallOfFame table = load_hall_of_fame();
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].score, 1500);
  EXPECT_EQ(table[0].level, 1);
  EXPECT_EQ(table[0].name, "tester");
  EXPECT_EQ(table[0].date, today());
  EXPECT_EQ(table[0].start_frame, started);
  ASSERT_TRUE(is_recording_name(table[0].recording)) << table[0].recording;

  // The recording is the run so far and stops where the game ended.
  ReplayLog log;
  std::string error;
  ASSERT_TRUE(read_replay(game_recording_path(table[0].recording), log, error)) << error;
  EXPECT_EQ(log.end_frame, ended);
  ASSERT_FALSE(log.inputs.empty());
  EXPECT_EQ(log.inputs.back().item, InputItem::kQuit);
  EXPECT_EQ(log.inputs.back().frame, ended);

  // Its demo beside it starts at the deal and holds the game's input: the
  // Escape that paused, not the click that started it.
  ReplayLog demo;
  ASSERT_TRUE(read_replay(game_recording_path(demo_name(table[0].recording)), demo, error))
      << error;
  EXPECT_EQ(demo.seed, noted_game_start().random_state);
  EXPECT_EQ(demo.end_frame, ended - started);
  EXPECT_TRUE(std::any_of(demo.inputs.begin(), demo.inputs.end(), [](const InputChange& c) {
    return c.item == InputItem::kKeyPresses && c.index == KEY_ESCAPE;
  }));
  EXPECT_EQ(std::count_if(demo.inputs.begin(), demo.inputs.end(),
                          [](const InputChange& c) { return c.item == InputItem::kMousePresses; }),
            1)
      << "only the click on Quit Current Game";
  EXPECT_FALSE(demo.attract);

  // A game of no score is no entry.
  AtFrame(frames_presented() + 1, [] { Click(320, 215); });
  PassesUntil([] { return GameState == kStatePlaying; }, 5);
  game_world.player.score = 0;
  AtFrame(frames_presented() + 1, [] { Key(KEY_ESCAPE); });
  PassesUntil([] { return game_paused == 1; }, 5);
  AtFrame(frames_presented() + 1, [] { Click(320, 375); });
  PassesUntil([] { return game_paused == 0; }, 5);
  EXPECT_EQ(load_hall_of_fame().size(), 1u);
}

TEST_F(ShellTest, AGameThatLeavesTheTenTakesItsRecordingAlong) {
  SaveTenGames();
  ReplayLog recording;
  recording.end_frame = 10;
  HallOfFameEntry game = Game(250);
  game.name = "new";
  std::ofstream("data/games/" + demo_name("game-old-1.qkr")) << "its demo";
  EXPECT_EQ(save_finished_game(game, &recording, &recording), 8);

  const HallOfFame table = load_hall_of_fame();
  ASSERT_EQ(table.size(), 10u);
  EXPECT_EQ(table[8].name, "new");
  EXPECT_EQ(table[9].score, 200);
  EXPECT_TRUE(fs::exists(game_recording_path(table[8].recording)));
  EXPECT_TRUE(fs::exists(game_recording_path(demo_name(table[8].recording))));
  EXPECT_FALSE(fs::exists("data/games/game-old-1.qkr")) << "the 100 left the table";
  EXPECT_FALSE(fs::exists("data/games/" + demo_name("game-old-1.qkr"))) << "with its demo";
  for (int i = 2; i <= 10; ++i) {
    EXPECT_TRUE(fs::exists("data/games/game-old-" + std::to_string(i) + ".qkr")) << i;
  }

  // One that does not make it leaves no recording behind.
  const auto files_before = std::distance(fs::directory_iterator("data/games"), {});
  EXPECT_EQ(save_finished_game(Game(150), &recording, &recording), -1);
  EXPECT_EQ(std::distance(fs::directory_iterator("data/games"), {}), files_before);
}

TEST_F(ShellTest, ADamagedHallOfFameIsLeftAsItIs) {
  const struct {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"garbage",
       [] { std::ofstream("data/halloffame.dat") << "quasarok-hall-of-fame 1\ngame x\n"; }},
      {"a directory", [] { fs::create_directories("data/halloffame.dat"); }},
  };
  ReplayLog recording;
  recording.end_frame = 10;
  for (const auto& c : cases) {
    fs::remove_all("data");
    fs::create_directories("data");
    c.damage();
    const std::string before = ReadFile("data/halloffame.dat");
    EXPECT_EQ(save_finished_game(Game(5000), &recording), -1) << c.what;
    EXPECT_TRUE(load_hall_of_fame().empty()) << c.what;
    EXPECT_EQ(ReadFile("data/halloffame.dat"), before) << c.what;
    EXPECT_TRUE(!fs::exists("data/games") || fs::is_empty("data/games"))
        << c.what << ": no recording without a table";
  }
}
