#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input.h"
#include "tests/game/play_fixture.h"

namespace {

class PlayTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    new_game(world);
    world.ufo_timer = 100000;  // no saucer unless a test wants one
  }
};

TEST_F(PlayTest, ClearingLevel1Pays500AndBringsTwoLargeAsteroidsInTheSameFrame) {
  world.astros.Clear();  // the last asteroid has gone
  play_frame();
  EXPECT_EQ(500, world.player.score);
  EXPECT_EQ("Bonus: 500", world.bonus.text);
  EXPECT_EQ(2, world.player.level);
  EXPECT_EQ(2, world.wave_size);
  EXPECT_EQ(1, cues(game_sounds.snd_stage));
  ASSERT_EQ(2, world.astros.Count());
  for (const auto& a : world.astros) {
    EXPECT_EQ(-40.0f, a->y);  // made after the pass: not moved yet
    EXPECT_EQ(1.0f, a->scale);
  }
  EXPECT_FLOAT_EQ(2.02f, world.bonus.scale);  // drawn once already
  EXPECT_EQ(4, world.bonus.sep);

  play_frame();  // asteroids on the field: no clear
  EXPECT_EQ(2, world.player.level);
}

TEST_F(PlayTest, LevelTableCapsTheWaveAndTheSaucerScale) {
  const float scales[] = {1.0f, 0.9f, 0.8f};
  for (int level = 1; level <= 12; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(level, world.player.level);
    EXPECT_EQ(std::min(level, 10), world.astros.Count());
    if (level < 4) {
      EXPECT_FLOAT_EQ(scales[level - 1], world.ufo.scale);  // float steps of 0.1
    } else {
      EXPECT_EQ(0.7f, world.ufo.scale);
    }
    const int score = world.player.score;
    world.astros.Clear();
    play_frame();
    EXPECT_EQ(score + 500 * level, world.player.score);
    EXPECT_EQ("Bonus: " + std::to_string(500 * level), world.bonus.text);
  }
  EXPECT_EQ(10, world.wave_size);
  EXPECT_EQ(0.7f, world.ufo.scale);  // exactly the constant, not a float step below it
}

TEST_F(PlayTest, BonusTextZoomsFor250Frames) {
  world.astros.Clear();
  play_frame();  // clears the level and draws the text's first frame
  int frames = 1;
  int last_sep = world.bonus.sep;
  while (world.bonus.alpha > 0.0f && frames < 400) {
    play_frame();  // the new wave keeps the level going
    ++frames;
    EXPECT_GE(world.bonus.sep, last_sep);  // it floats towards the viewer
    last_sep = world.bonus.sep;
  }
  EXPECT_EQ(2, world.player.level);
  EXPECT_EQ(250, frames);
  EXPECT_NEAR(7.0f, world.bonus.scale, 1e-3f);
  EXPECT_EQ(13, world.bonus.sep);
}

TEST_F(PlayTest, SaucerTimerCountsOnlyFramesWithoutASaucer) {
  world.astros.Clear();
  add_astro(600.0f, 460.0f, 0.4f, 0.0f, 0.0f);
  world.ufo_timer = 3;
  play_frame();
  play_frame();
  EXPECT_EQ(1, world.ufo_timer);
  EXPECT_EQ(0, world.ufo_active);
  play_frame();  // timer runs out: warp in, but no update this frame
  EXPECT_EQ(1, world.ufo_active);
  EXPECT_TRUE(world.ufo.x == -20.0f || world.ufo.x == 660.0f);
  EXPECT_GE(world.ufo_timer, 100);
  EXPECT_LE(world.ufo_timer, 999);
  const int timer = world.ufo_timer;
  const float start_x = world.ufo.x;
  play_frame();
  EXPECT_EQ(timer, world.ufo_timer);  // the saucer's own frames do not count
  EXPECT_EQ(2.0f, std::abs(world.ufo.x - start_x));

  // Its last shot flies on after the saucer has gone.
  world.ufo_active = 0;
  world.ufo.shot_on = 1;
  world.ufo.shot_x = 320.0f;
  world.ufo.shot_y = 100.0f;
  world.ufo.shot_ang = 90;
  play_frame();
  EXPECT_EQ(326.0f, world.ufo.shot_x);
}

TEST_F(PlayTest, BestScoreFanfarePlaysOncePerGame) {
  world.player.best_sc = 100;
  add_astro(600.0f, 460.0f, 0.4f);
  world.player.score = 100;
  play_frame();
  EXPECT_EQ(0, cues(game_sounds.snd_bonus));
  EXPECT_EQ(100, world.player.best_sc);

  world.player.score = 150;
  play_frame();
  EXPECT_EQ(1, cues(game_sounds.snd_bonus));
  EXPECT_EQ(150, world.player.best_sc);
  EXPECT_EQ(1, world.player.new_bs);

  world.player.score = 400;
  play_frame();
  EXPECT_EQ(1, cues(game_sounds.snd_bonus));
  EXPECT_EQ(400, world.player.best_sc);

  new_game(world);  // a new game may play it again
  world.ufo_timer = 100000;
  world.player.score = 401;
  play_frame();
  EXPECT_EQ(2, cues(game_sounds.snd_bonus));
}

TEST_F(PlayTest, AShotFiredThisFrameIsTestedBeforeItsFirstMove) {
  world.astros.Clear();
  // The shot starts at y 189, inside the asteroid's box (186..214); one move
  // up would take it out. The ship is cloaked, so the overlap does not count.
  add_astro(320.0f, 200.0f, 0.4f, 0.0f, 0.0f);
  world.player.rotation = 0.0f;
  world.player.y = 190.0f;
  world.player.cloak_ctr = 50;
  tap(KEY_LCONTROL);
  play_frame();
  EXPECT_EQ(150, world.player.score);
  EXPECT_TRUE(world.shots.IsEmpty());
}

}  // namespace
