// A game's demo, cut from the recording of the whole run, unfolds exactly as
// the game did. In a test program of its own: each replay starts the program
// afresh in this process, which leaves it replaying.

#include <cstdio>
#include <map>
#include <string>

#include "game/shell/demo.h"
#include "game/shell/star.h"
#include "platform/random.h"
#include "tests/shell/shell_fixture.h"

namespace {

// What the field looked like after a frame: enough to tell any drift.
std::string FieldState(const World& w) {
  int rocks = 0;
  double rock_x = 0;
  for (const auto& rock : w.astros) {
    ++rocks;
    rock_x += rock->x;
  }
  char text[192];
  std::snprintf(text, sizeof text, "score %d level %d lives %d ship %.3f %.3f %.3f rocks %d %.3f",
                w.player.score, w.player.level, w.player.lives, w.player.x, w.player.y,
                w.player.direction, rocks, rock_x);
  return text;
}

std::map<long, std::string>& SeenStates() {
  static std::map<long, std::string> states;
  return states;
}

void NoteState(long frame) {
  if (GameState == kStatePlaying || GameState == kStateDeath) {
    SeenStates()[frame] = FieldState(game_world);
  }
}

}  // namespace

// Each recorded game is replayed whole, watched frame by frame; its demo,
// cut from that recording, must show the very same field in every frame,
// through lost ships, cleared levels, saucers and the game's end.
TEST_F(ShellTest, ADemoUnfoldsAsTheGameDid) {
  // The pad's games are shown until their pause, which ends a demo; the
  // second starts with pad presses read on the menu and not yet taken.
  const struct {
    const char* name;
    int frames;  // at least compared
  } games[] = {
      {"lose", 1000}, {"bonus", 1000}, {"saucer", 1000}, {"pad", 200}, {"pad_waiting", 200}};
  for (const auto& [name, frames] : games) {
    SCOPED_TRACE(name);
    SeenStates().clear();
    // Each replay starts the program afresh, in this one process.
    reset_globals();
    reset_frame_count();
    star_list.Clear();
    game_world.player = player_tag{};
    GameOptions options;
    options.replay = std::string(QK_SOURCE_DIR) + "/tests/replays/" + name + ".qkr";
    options.windowed = options.fast = options.headless = true;
    set_frame_observer(NoteState);
    ASSERT_EQ(run_game(options), 0);
    set_frame_observer(nullptr);
    const GameStart start = noted_game_start();
    ASSERT_GE(start.frame, 0);
    ASSERT_FALSE(SeenStates().empty());

    ReplayLog log;
    std::string error;
    ASSERT_TRUE(read_replay(options.replay, log, error)) << error;
    const long end = SeenStates().rbegin()->first;
    ASSERT_TRUE(write_replay("demo.qkr", cut_recording(log, start, end), error)) << error;

    ASSERT_TRUE(begin_demo("demo.qkr"));
    // The frame the game dealt is shown, then the first the demo plays.
    long frame = start.frame + 1;
    int compared = 0;
    while (demo_frame()) {
      ++frame;
      const auto seen = SeenStates().find(frame);
      if (seen == SeenStates().end()) continue;
      ASSERT_EQ(FieldState(demo_world()), seen->second) << "frame " << frame;
      ++compared;
    }
    end_demo();
    EXPECT_GT(compared, frames);
  }
}
