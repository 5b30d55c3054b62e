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
    player_tag::reset(1);
    ufo_timer = 100000;  // no saucer unless a test wants one
  }
};

TEST_F(PlayTest, ClearingLevel1Pays500AndBringsTwoLargeAsteroidsInTheSameFrame) {
  astro_list.Clear();  // the last asteroid has gone
  play_frame();
  EXPECT_EQ(500, player.score);
  EXPECT_EQ("Bonus: 500", bonus_text);
  EXPECT_EQ(2, player.level);
  EXPECT_EQ(2, wave_size);
  EXPECT_EQ(1, cues(snd_stage));
  ASSERT_EQ(2, astro_list.Count());
  for (const auto& a : astro_list) {
    EXPECT_EQ(-40.0f, a->y);  // made after the pass: not moved yet
    EXPECT_EQ(1.0f, a->scale);
  }
  EXPECT_FLOAT_EQ(2.02f, text_fx_scale);  // drawn once already
  EXPECT_EQ(4, text_fx_sep);

  play_frame();  // asteroids on the field: no clear
  EXPECT_EQ(2, player.level);
}

TEST_F(PlayTest, LevelTableCapsTheWaveAndTheSaucerScale) {
  const float scales[] = {1.0f, 0.9f, 0.8f};
  for (int level = 1; level <= 12; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(level, player.level);
    EXPECT_EQ(std::min(level, 10), astro_list.Count());
    if (level < 4) {
      EXPECT_FLOAT_EQ(scales[level - 1], ufo.scale);  // float steps of 0.1
    } else {
      EXPECT_EQ(0.7f, ufo.scale);
    }
    const int score = player.score;
    astro_list.Clear();
    play_frame();
    EXPECT_EQ(score + 500 * level, player.score);
    EXPECT_EQ("Bonus: " + std::to_string(500 * level), bonus_text);
  }
  EXPECT_EQ(10, wave_size);
  EXPECT_EQ(0.7f, ufo.scale);  // exactly the constant, not a float step below it
}

TEST_F(PlayTest, BonusTextZoomsFor250Frames) {
  astro_list.Clear();
  play_frame();  // clears the level and draws the text's first frame
  int frames = 1;
  int last_sep = text_fx_sep;
  while (text_fx_alpha > 0.0f && frames < 400) {
    play_frame();  // the new wave keeps the level going
    ++frames;
    EXPECT_GE(text_fx_sep, last_sep);  // it floats towards the viewer
    last_sep = text_fx_sep;
  }
  EXPECT_EQ(2, player.level);
  EXPECT_EQ(250, frames);
  EXPECT_NEAR(7.0f, text_fx_scale, 1e-3f);
  EXPECT_EQ(13, text_fx_sep);
}

TEST_F(PlayTest, SaucerTimerCountsOnlyFramesWithoutASaucer) {
  astro_list.Clear();
  add_astro(600.0f, 460.0f, 0.4f, 0.0f, 0.0f);
  ufo_timer = 3;
  play_frame();
  play_frame();
  EXPECT_EQ(1, ufo_timer);
  EXPECT_EQ(0, ufo_active);
  play_frame();  // timer runs out: warp in, but no update this frame
  EXPECT_EQ(1, ufo_active);
  EXPECT_TRUE(ufo.x == -20.0f || ufo.x == 660.0f);
  EXPECT_GE(ufo_timer, 100);
  EXPECT_LE(ufo_timer, 999);
  const int timer = ufo_timer;
  const float start_x = ufo.x;
  play_frame();
  EXPECT_EQ(timer, ufo_timer);  // the saucer's own frames do not count
  EXPECT_EQ(2.0f, std::abs(ufo.x - start_x));

  // Its last shot flies on after the saucer has gone.
  ufo_active = 0;
  ufo.shot_on = 1;
  ufo.shot_x = 320.0f;
  ufo.shot_y = 100.0f;
  ufo.shot_ang = 90;
  play_frame();
  EXPECT_EQ(326.0f, ufo.shot_x);
}

TEST_F(PlayTest, BestScoreFanfarePlaysOncePerGame) {
  player.best_sc = 100;
  add_astro(600.0f, 460.0f, 0.4f);
  player.score = 100;
  play_frame();
  EXPECT_EQ(0, cues(snd_bonus));
  EXPECT_EQ(100, player.best_sc);

  player.score = 150;
  play_frame();
  EXPECT_EQ(1, cues(snd_bonus));
  EXPECT_EQ(150, player.best_sc);
  EXPECT_EQ(1, player.new_bs);

  player.score = 400;
  play_frame();
  EXPECT_EQ(1, cues(snd_bonus));
  EXPECT_EQ(400, player.best_sc);

  player_tag::reset(1);  // a new game may play it again
  ufo_timer = 100000;
  player.score = 401;
  play_frame();
  EXPECT_EQ(2, cues(snd_bonus));
}

TEST_F(PlayTest, AShotFiredThisFrameIsTestedBeforeItsFirstMove) {
  astro_list.Clear();
  // The shot starts at y 189, inside the asteroid's box (186..214); one move
  // up would take it out. The ship is cloaked, so the overlap does not count.
  add_astro(320.0f, 200.0f, 0.4f, 0.0f, 0.0f);
  player.rotation = 0.0f;
  player.y = 190.0f;
  player.cloak_ctr = 50;
  tap(KEY_LCONTROL);
  play_frame();
  EXPECT_EQ(150, player.score);
  EXPECT_TRUE(shot_list.IsEmpty());
}

}  // namespace
