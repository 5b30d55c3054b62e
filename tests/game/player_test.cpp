#include <cmath>

#include "platform/input.h"
#include "tests/game/play_fixture.h"

namespace {

class PlayerTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    player_tag::reset(0);
  }
};

TEST_F(PlayerTest, ThrustFromRestGainsANet0018PerFrameAndDragStopsTheShip) {
  press(KEY_UP);
  for (int frame = 0; frame < 60; ++frame) ship_frame();
  EXPECT_NEAR(1.08f, player.speed, 1e-4f);
  EXPECT_EQ(0.0f, player.direction);
  EXPECT_EQ(320.0f, player.x);
  EXPECT_LT(player.y, 220.0f - 30.0f);  // straight up
  EXPECT_EQ(1, cues(snd_thrust));       // once, when thrust starts
  EXPECT_EQ(1, player.thrust_on);

  release(KEY_UP);
  int frames = 0;
  while (player.speed > 0.0f && frames < 1000) {
    ship_frame();
    ++frames;
  }
  EXPECT_EQ(0, player.thrust_on);
  EXPECT_NEAR(540, frames, 2);  // 1.08 / 0.002
  const float stopped_y = player.y;
  ship_frame();
  EXPECT_EQ(stopped_y, player.y);

  press(KEY_UP);  // a new thrust plays the sound again
  ship_frame();
  EXPECT_EQ(2, cues(snd_thrust));
}

TEST_F(PlayerTest, ThrustBrakesWhenTheNoseIsMoreThan45DegreesOffTheHeading) {
  struct Case {
    float speed, direction, rotation;
    float speed_after;  // after get_inputs, before the drag
    float direction_after;
  };
  const Case cases[] = {
      {1.0f, 0.0f, 44.0f, 1.02f, 44.0f},    // within 45: heading swings at once
      {1.0f, 0.0f, 45.0f, 1.02f, 45.0f},    // exactly 45 is still within
      {1.0f, 45.0f, 0.0f, 1.02f, 0.0f},     // on either side
      {1.0f, 0.0f, 46.0f, 0.99f, 0.0f},     // beyond: brake only
      {1.0f, 0.0f, -46.0f, 0.99f, 0.0f},    // either side
      {1.0f, 0.0f, 360.0f, 0.99f, 0.0f},    // a full turn is not wrapped
      {1.0f, 720.0f, 0.0f, 0.99f, 720.0f},  // nor is the heading
      {0.2f, 0.0f, 180.0f, 0.22f, 180.0f},  // slow enough: swings round
  };
  press(KEY_UP);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << " -> " << c.rotation);
    player.speed = c.speed;
    player.direction = c.direction;
    player.rotation = c.rotation;
    player.get_inputs();
    EXPECT_NEAR(c.speed_after, player.speed, 1e-6f);
    EXPECT_EQ(c.direction_after, player.direction);
  }
}

TEST_F(PlayerTest, AfterAFullTurnThrustBrakesToPoint2BeforeSnappingTheHeading) {
  player.speed = 0.5f;
  player.direction = 0.0f;
  press(KEY_RIGHT);
  for (int frame = 0; frame < 90; ++frame) ship_frame();  // 360 degrees
  release(KEY_RIGHT);
  ASSERT_EQ(360.0f, player.rotation);
  const float before = player.speed;

  press(KEY_UP);
  int braking = 0;
  while (player.direction == 0.0f && braking < 100) {
    const float speed = player.speed;
    ship_frame();
    if (player.direction == 0.0f) {
      EXPECT_NEAR(speed - 0.012f, player.speed, 1e-5f);  // brake plus drag
      ++braking;
    } else {
      EXPECT_LE(speed, 0.2f);  // snapped only once slow enough
    }
  }
  EXPECT_EQ(360.0f, player.direction);
  EXPECT_GT(braking, 0);
  EXPECT_LT(player.speed, before);
}

TEST_F(PlayerTest, BothTurnKeysCancel) {
  press(KEY_LEFT);
  press(KEY_RIGHT);
  for (int frame = 0; frame < 5; ++frame) ship_frame();
  EXPECT_EQ(0.0f, player.rotation);
  release(KEY_RIGHT);
  ship_frame();
  EXPECT_EQ(-4.0f, player.rotation);
}

TEST_F(PlayerTest, ShipWrapsJustOutsideTheScreen) {
  struct Case {
    float x, y, want_x, want_y;
  };
  const Case cases[] = {
      {-20.5f, 100.0f, 660.0f, 100.0f}, {660.5f, 100.0f, -20.0f, 100.0f},
      {-20.0f, 100.0f, -20.0f, 100.0f}, {660.0f, 100.0f, 660.0f, 100.0f},
      {100.0f, -20.5f, 100.0f, 500.0f}, {100.0f, 500.5f, 100.0f, -20.0f},
      {100.0f, -20.0f, 100.0f, -20.0f}, {100.0f, 500.0f, 100.0f, 500.0f},
      {-21.0f, 501.0f, 660.0f, -20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    player.x = c.x;
    player.y = c.y;
    player.update();
    EXPECT_EQ(c.want_x, player.x);
    EXPECT_EQ(c.want_y, player.y);
  }
}

TEST_F(PlayerTest, OneShotPer11FramesAndAPressDuringTheWaitFiresWhenAllowed) {
  player.rotation = 90.0f;
  tap(KEY_LCONTROL);
  ship_frame();
  ASSERT_EQ(1, shot_list.Count());
  const auto& shot = *shot_list.begin();
  EXPECT_EQ(319.0f, shot->x);
  EXPECT_EQ(219.0f, shot->y);
  EXPECT_EQ(90.0f, shot->angle);
  EXPECT_EQ(1, cues(snd_shoot));

  shot_list.Clear();
  int fired_at = -1;
  for (int frame = 1; frame <= 20 && fired_at < 0; ++frame) {
    if (frame == 3) tap(KEY_LCONTROL);
    ship_frame();
    if (shot_list.Count() > 0) fired_at = frame;
  }
  EXPECT_EQ(11, fired_at);
  EXPECT_EQ(2, cues(snd_shoot));

  // Holding the key does not fire again.
  shot_list.Clear();
  press(KEY_LCONTROL);
  for (int frame = 0; frame < 40; ++frame) ship_frame();
  EXPECT_EQ(1, shot_list.Count());
}

TEST_F(PlayerTest, CloakLasts200FramesWithASoundAtEachEnd) {
  tap(KEY_LALT);
  int cloaked = 0;
  int ended_sound_at = -1;
  for (int frame = 0; frame < 205; ++frame) {
    const int before = cues(snd_cloak);
    ship_frame();
    if (player.cloak_ctr != 0) ++cloaked;
    if (frame > 0 && cues(snd_cloak) > before) ended_sound_at = frame;
  }
  EXPECT_EQ(200, cloaked);
  EXPECT_EQ(199, ended_sound_at);  // the 200th cloaked frame
  EXPECT_EQ(2, cues(snd_cloak));

  // A press while cloaked waits for the cloak to end.
  tap(KEY_LALT);
  ship_frame();
  EXPECT_EQ(200, player.cloak_ctr);
  tap(KEY_LALT);
  for (int frame = 0; frame < 200; ++frame) ship_frame();
  EXPECT_EQ(0, player.cloak_ctr);
  ship_frame();
  EXPECT_EQ(200, player.cloak_ctr);  // restarted on the first frame that finds 0
}

TEST_F(PlayerTest, MenuKeyPausesAndSilencesAnActiveSaucer) {
  for (int active : {1, 0}) {
    for (int key : {KEY_SPACE, KEY_ESCAPE}) {
      SCOPED_TRACE(testing::Message() << "key " << key << " saucer " << active);
      GameState = kStatePlaying;
      game_paused = 0;
      ufo_active = active;
      auto music = std::make_shared<CountingChannel>();
      auto loop = std::make_shared<CountingChannel>();
      music_channel = music;
      effects_channel = loop;
      tap(key);
      player.get_inputs();
      EXPECT_EQ(kStateMenu, GameState);
      EXPECT_EQ(1, game_paused);
      EXPECT_EQ(1, music->stops);
      EXPECT_EQ(active, loop->stops);
    }
  }
}

TEST_F(PlayerTest, NewGameResetsTheGameButKeepsBestScoreAndCloak) {
  player.score = 900;
  player.best_sc = 5000;
  player.new_bs = 1;
  player.level = 4;
  player.lives = 1;
  player.cloak_ctr = 17;
  player.speed = 2.0f;
  player.rotation = 33.0f;
  ufo.scale = 0.7f;
  ufo.shot_on = 1;
  ufo_active = 1;
  wave_size = 7;
  add_shot(10, 10);
  add_astro(100, 100, 0.4f);
  particle_tag::create_new(3, 50, 50);

  player_tag::reset(1);
  EXPECT_EQ(0, player.score);
  EXPECT_EQ(5000, player.best_sc);
  EXPECT_EQ(0, player.new_bs);
  EXPECT_EQ(1, player.level);
  EXPECT_EQ(3, player.lives);
  EXPECT_EQ(17, player.cloak_ctr);
  EXPECT_EQ(0.0f, player.speed);
  EXPECT_EQ(0.0f, player.rotation);
  EXPECT_EQ(320.0f, player.x);
  EXPECT_EQ(220.0f, player.y);
  EXPECT_EQ(1.0f, ufo.scale);
  EXPECT_EQ(0, ufo.shot_on);
  EXPECT_EQ(0, ufo_active);
  EXPECT_EQ(1, wave_size);
  EXPECT_GE(ufo_timer, 100);
  EXPECT_LE(ufo_timer, 999);
  EXPECT_EQ(0, shot_list.Count());
  EXPECT_EQ(0, particle_list.Count());
  ASSERT_EQ(1, astro_list.Count());
  const auto& a = *astro_list.begin();
  EXPECT_EQ(1.0f, a->scale);
  EXPECT_EQ(0.4f, a->speed);
  EXPECT_EQ(-40.0f, a->y);

  // Back to the start only: the game goes on.
  player.score = 70;
  player.x = 5.0f;
  player_tag::reset(0);
  EXPECT_EQ(70, player.score);
  EXPECT_EQ(320.0f, player.x);
  EXPECT_EQ(1, astro_list.Count());
}

}  // namespace
