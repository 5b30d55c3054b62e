// The game shell driven through its real loop, headless, with injected input.

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "game/shell/audio_cues.h"
#include "game/shell/game_world.h"
#include "game/shell/input_replay.h"
#include "game/shell/intro.h"
#include "game/shell/menu.h"
#include "game/stereo/korveldraw.h"
#include "platform/embedded_resources.h"
#include "platform/quit_signals.h"
#include "shell_fixture.h"

namespace {

long NextFrame() {
  return frames_presented() + 1;
}

// A saved 4-byte little-endian integer; -1 when the file is missing.
int32_t ReadSavedInt(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return -1;
  int32_t value = 0;
  file.read(reinterpret_cast<char*>(&value), 4);
  return value;
}

}  // namespace

TEST_F(ShellTest, IntroLastsItsFullLengthInBothModesAndCanBeSkipped) {
  Start();
  // The frames of the intro, less the menu's first one that ends its last pass.
  const auto intro_frames = [] {
    start_intro(-25);
    const long before = frames_presented();
    play_through_intro();
    return frames_presented() - before - 1;
  };
  EXPECT_EQ(intro_frames(), 326);
  glasses_mode = 1;
  EXPECT_EQ(intro_frames(), 351);

  AtFrame(frames_presented() + 3, [] { Key(KEY_SPACE); });
  EXPECT_EQ(intro_frames(), 3);
  EXPECT_EQ(GameState, kStateMenu);
  EXPECT_EQ(KeyHitCount(KEY_SPACE), 0) << "the skip key must not reach the menu";
}

TEST_F(ShellTest, StartUpLeavesTheMenuWithLevelOne) {
  Start();
  EXPECT_EQ(GameState, kStateMenu);
  EXPECT_EQ(game_world.player.level, 1);
  EXPECT_EQ(exit_flag, 0);
}

TEST_F(ShellTest, MenuRowsFollowTheTruncatingDivision) {
  Start();
  const struct {
    int y;
    int row;  // -1: none
  } cases[] = {{170, -1}, {171, 0}, {180, 0}, {249, 0}, {250, 1}, {409, 4}, {410, -1}};
  for (const auto& c : cases) {
    MoveTo(320, c.y);
    main_loop_pass();
    const int sel = menu_selection();
    EXPECT_EQ(sel >= 0 && sel <= 4 ? sel : -1, c.row) << "y " << c.y;
  }
}

TEST_F(ShellTest, AClickClearsAnEscapeOfTheSameFrame) {
  Start();
  AtFrame(NextFrame(), [] {
    Click(320, 100);  // no row there
    Key(KEY_ESCAPE);
  });
  main_loop_pass();
  main_loop_pass();
  EXPECT_EQ(exit_flag, 0);

  AtFrame(NextFrame(), [] { Key(KEY_ESCAPE); });
  main_loop_pass();
  main_loop_pass();
  EXPECT_EQ(exit_flag, 1);
}

TEST_F(ShellTest, VolumeAndGlassesRowsCycle) {
  Start();
  auto click_row = [](int y) {
    AtFrame(NextFrame(), [y] { Click(320, y); });
    main_loop_pass();
    main_loop_pass();
  };
  click_row(290);  // Max -> Off
  EXPECT_EQ(sound_level, 0);
  EXPECT_EQ(sound_volume, 0.0f);
  click_row(290);
  EXPECT_EQ(sound_level, 1);
  EXPECT_FLOAT_EQ(sound_volume, 0.1f);

  click_row(330);
  EXPECT_EQ(music_level, 0);
  EXPECT_EQ(music_volume, 0.0f);

  for (int expected : {1, 2, 3, 4}) {
    click_row(250);
    EXPECT_EQ(glasses_mode, expected);
  }
  EXPECT_EQ(stereo.leye_b, glasses_table[4].leye_b);
  EXPECT_EQ(stereo.reye_r, glasses_table[4].reye_r);
  click_row(250);
  EXPECT_EQ(glasses_mode, 0);
  // Applied at once, saved only at exit.
  EXPECT_FALSE(std::filesystem::exists("data/anaglyph3d.dat"));
}

TEST_F(ShellTest, PauseResumeAndQuitTheCurrentGame) {
  Start();
  AtFrame(NextFrame(), [] { Click(320, 215); });
  main_loop_pass();
  main_loop_pass();
  ASSERT_EQ(GameState, kStatePlaying);
  EXPECT_EQ(game_world.player.lives, 3);

  game_world.player.best_sc = 700;  // a new best, taken back to the menu
  AtFrame(NextFrame(), [] { Key(KEY_ESCAPE); });
  PassesUntil([] { return GameState == kStateMenu; }, 5);
  ASSERT_EQ(GameState, kStateMenu);
  EXPECT_EQ(game_paused, 1);
  EXPECT_EQ(exit_flag, 0);
  EXPECT_EQ(ReadSavedInt("data/hiscore.dat"), 700);

  // A saucer was on the field: resuming restarts its loop on a new channel.
  game_world.ufo_active = 1;
  const auto old_loop = game_sounds.effects_channel;
  AtFrame(NextFrame(), [] { Key(KEY_SPACE); });
  PassesUntil([] { return GameState == kStatePlaying; }, 5);
  EXPECT_EQ(GameState, kStatePlaying);
  EXPECT_EQ(game_paused, 0);
  EXPECT_NE(game_sounds.effects_channel, old_loop);
  game_world.ufo_active = 0;

  AtFrame(NextFrame(), [] { Key(KEY_ESCAPE); });
  PassesUntil([] { return GameState == kStateMenu; }, 5);
  AtFrame(NextFrame(), [] { Click(320, 375); });  // "Quit Current Game"
  main_loop_pass();
  main_loop_pass();
  EXPECT_EQ(game_paused, 0);
  EXPECT_EQ(GameState, kStateMenu);
  EXPECT_EQ(exit_flag, 0);
}

TEST_F(ShellTest, LosingAShipWithTwoLivesLeftPlaysOn) {
  Start();
  new_game(game_world);
  GameState = kStateDeath;
  game_world.player.lives = 2;
  const long before = frames_presented();
  PassesUntil([] { return GameState != kStateDeath; });
  EXPECT_EQ(frames_presented() - before, 251);  // 250 of the sequence, 1 that follows it
  EXPECT_EQ(GameState, kStatePlaying);
  EXPECT_EQ(game_world.player.lives, 1);
  ASSERT_FALSE(game_world.astros.IsEmpty());
  for (const auto& astro : game_world.astros) EXPECT_EQ(astro->y, -14.0f);
}

TEST_F(ShellTest, TheLastLifeEndsInGameOverAndBackInTheMenu) {
  Start();
  new_game(game_world);
  game_world.player.lives = 1;
  game_world.player.best_sc = 1950;  // reached in this game
  GameState = kStateDeath;
  PassesUntil([] { return GameState != kStateDeath; });
  EXPECT_EQ(GameState, kStateGameOver);
  // Saved as the game ends: a crash or a kill before the exit cannot lose it.
  EXPECT_EQ(ReadSavedInt("data/hiscore.dat"), 1950);
  const long before = frames_presented();
  PassesUntil([] { return GameState != kStateGameOver; });
  EXPECT_EQ(frames_presented() - before, 251);
  EXPECT_EQ(GameState, kStateMenu);
  EXPECT_EQ(MouseY(), 220);
}

TEST_F(ShellTest, ACloseRequestDuringTheIntroShowsOneMenuFrameAndSaves) {
  AtFrame(3, [] { Emit(EVENT_APPTERMINATE); });
  Start(/*keep_intro=*/true);
  main_loop();
  EXPECT_EQ(exit_flag, 1);
  EXPECT_EQ(frames_presented(), 4);  // three of the intro
  EXPECT_EQ(GameState, kStateMenu);
  exit_path();
  EXPECT_EQ(std::filesystem::file_size("data/hiscore.dat"), 4u);
  EXPECT_EQ(std::filesystem::file_size("data/anaglyph3d.dat"), 4u);
}

// The sequences are frames of the one loop: a close request, from the window
// or a signal, ends them at the frame it came in, and the exit path saves as
// ever.
TEST_F(ShellTest, ACloseRequestDuringADeathOrTheGameOverEndsItThatFrameAndSaves) {
  CatchQuitSignals();
  Start();
  const auto close_window = [] { Emit(EVENT_APPTERMINATE); };
#ifndef _WIN32  // Windows has console events, not signals
  const auto terminate = [] { std::raise(SIGTERM); };
#else
  const auto terminate = close_window;
#endif
  const struct {
    int state;
    void (*quit)();
    int32_t best;
  } cases[] = {{kStateDeath, close_window, 4000},
               {kStateGameOver, close_window, 5000},
               {kStateDeath, terminate, 6000},
               {kStateGameOver, terminate, 7000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    new_game(game_world);
    game_world.player.lives = 1;
    game_world.player.best_sc = c.best;
    GameState = c.state;
    const long quit_frame = NextFrame() + 10;
    AtFrame(quit_frame, c.quit);
    main_loop();
    EXPECT_EQ(frames_presented(), quit_frame);
    EXPECT_EQ(GameState, c.state);
    exit_path();
    EXPECT_EQ(ReadSavedInt("data/hiscore.dat"), c.best);
  }
}

// Recordings made before frames read their input whole count its questions
// within a frame. After a death's last frame the new ship clears the keys,
// then the mouse, before the loop looks for a close, as it always did: a key
// recorded at the mouse's clear survives into play.
TEST_F(ShellTest, AfterADeathAnOlderRecordingsKeyComesAtTheQuestionItWasRecordedAt) {
  Start();
  new_game(game_world);
  game_world.player.lives = 2;
  const long last_death_frame = frames_presented() + 250;
  ReplayLog log;
  log.version = 2;
  // Questions after that frame: the wait's, the keys' clear, the mouse's.
  log.events = {{last_death_frame, 2, EVENT_KEYDOWN, KEY_LCONTROL, 0, 0, 0},
                {last_death_frame + 5, 0, EVENT_APPTERMINATE, 0, 0, 0, 0}};
  log.end_frame = last_death_frame + 5;
  begin_replay(log, nullptr);
  GameState = kStateDeath;
  main_loop();
  EXPECT_EQ(frames_presented(), last_death_frame + 5);
  EXPECT_EQ(GameState, kStatePlaying);
  EXPECT_EQ(IsKeyDown(KEY_LCONTROL), 1);
  end_replay();
}

#ifdef _WIN32
// No alarm() there: a hang ends at the test's time limit instead.
unsigned alarm(unsigned) {
  return 0;
}
#endif

// In the background the game waits to be active again; a quit signal or a
// close request must end that wait, in the menu as in the intro, so that the
// exit path saves. A hang ends the test program by the alarm.
#ifndef _WIN32  // Windows has console events, not signals
TEST_F(ShellTest, QuitWhileInTheBackgroundEndsTheWaitAndSaves) {
  CatchQuitSignals();
  alarm(60);
  Start();
  game_world.player.best_sc = 4321;
  AtFrame(NextFrame(), [] {
    Emit(EVENT_APPSUSPEND);
    std::raise(SIGTERM);
  });
  main_loop();
  exit_path();
  alarm(0);
  EXPECT_EQ(ReadSavedInt("data/hiscore.dat"), 4321);
}
#endif

TEST_F(ShellTest, CloseDuringTheIntroInTheBackgroundStillEnds) {
  alarm(60);
  AtFrame(3, [] {
    Emit(EVENT_APPSUSPEND);
    Emit(EVENT_APPTERMINATE);
  });
  Start(/*keep_intro=*/true);
  main_loop();
  EXPECT_EQ(exit_flag, 1);
  exit_path();
  alarm(0);
  EXPECT_EQ(std::filesystem::file_size("data/anaglyph3d.dat"), 4u);
}

TEST_F(ShellTest, AMissingPictureStopsStartUpWithItsName) {
  // The first registration of a name wins, so this broken one shadows the
  // real ship.
  static const unsigned char garbage[] = {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'};
  RegisterEmbeddedResource("ship.png", garbage, sizeof garbage);
  GameOptions options;
  options.windowed = options.fast = true;
  std::string error;
  EXPECT_FALSE(start_game(options, error));
  EXPECT_NE(error.find("ship.png"), std::string::npos) << error;
}
