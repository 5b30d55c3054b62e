/*
 * Checks the ship's per-frame rules through the PlayfieldTest fixture: keys go in with press,
 * release and tap, ship_frame steps a frame, and cues counts sound plays. Each test starts from
 * reset_ship, with the ship centred at (320, 220). Some tests call get_inputs or update on their
 * own to check one half of a frame. Together the numbers pin the tuning: thrust 0.02, brake 0.01
 * and drag 0.002 per frame, a 4 degree turn step, an 11 frame shot wait and a 200 frame cloak.
 */
#include <cmath>

#include "platform/input.h"
#include "tests/game/play_fixture.h"

namespace {

class PlayerTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    reset_ship(world);
  }
};

// Sixty thrust frames from rest reach 1.08, so each frame nets 0.018: the 0.02 thrust gain less
// 0.002 of drag.
TEST_F(PlayerTest, ThrustFromRestGainsANet0018PerFrameAndDragStopsTheShip) {
  press(KEY_UP);
  for (int frame = 0; frame < 60; ++frame) ship_frame();
  EXPECT_NEAR(1.08f, world.player.speed, 1e-4f);
  EXPECT_EQ(0.0f, world.player.direction);
  EXPECT_EQ(320.0f, world.player.x);
  EXPECT_LT(world.player.y, 220.0f - 30.0f);   // straight up
  EXPECT_EQ(1, cues(game_sounds.snd_thrust));  // once, when thrust starts
  EXPECT_EQ(1, world.player.thrust_on);

  release(KEY_UP);
  int frames = 0;
  while (world.player.speed > 0.0f && frames < 1000) {
    ship_frame();
    ++frames;
  }
  EXPECT_EQ(0, world.player.thrust_on);
  EXPECT_NEAR(540, frames, 2);  // 1.08 / 0.002
  const float stopped_y = world.player.y;
  // Once speed reaches zero, one more frame must leave the ship where it is, so drag stops at zero
  // instead of pushing the ship backwards.
  ship_frame();
  EXPECT_EQ(stopped_y, world.player.y);

  press(KEY_UP);  // a new thrust plays the sound again
  ship_frame();
  EXPECT_EQ(2, cues(game_sounds.snd_thrust));
}

TEST_F(PlayerTest, ThrustBrakesWhenTheNoseIsMoreThan45DegreesOffTheHeading) {
  struct Case {
    float speed, direction, rotation;
    float speed_after;  // after get_inputs, before the drag
    float direction_after;
  };
  // Each case runs only get_inputs with thrust held. Within 45 degrees thrust adds 0.02 and the
  // heading takes the nose's angle. Beyond 45 it takes off 0.01 and keeps the heading, unless the
  // speed is already 0.2 or less: in the last case 0.2 becomes 0.22 and the heading swings to 180.
  // Angles are compared raw, so 0 against 360 counts as 360 apart.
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
    world.player.speed = c.speed;
    world.player.direction = c.direction;
    world.player.rotation = c.rotation;
    world.player.get_inputs(world, controls, events);
    EXPECT_NEAR(c.speed_after, world.player.speed, 1e-6f);
    EXPECT_EQ(c.direction_after, world.player.direction);
  }
}

TEST_F(PlayerTest, AfterAFullTurnThrustBrakesToPoint2BeforeSnappingTheHeading) {
  world.player.speed = 0.5f;
  world.player.direction = 0.0f;
  press(KEY_RIGHT);
  // Ninety frames of 4 degrees each leave rotation at exactly 360 while the heading stays 0, so
  // thrust sees a 360 degree gap and brakes.
  for (int frame = 0; frame < 90; ++frame) ship_frame();  // 360 degrees
  release(KEY_RIGHT);
  ASSERT_EQ(360.0f, world.player.rotation);
  const float before = world.player.speed;

  press(KEY_UP);
  int braking = 0;
  while (world.player.direction == 0.0f && braking < 100) {
    const float speed = world.player.speed;
    ship_frame();
    if (world.player.direction == 0.0f) {
      // Each braking frame loses 0.012. Ninety frames of drag leave about 0.32, so about ten
      // braking frames pass before the speed reaches 0.2 and the heading snaps.
      EXPECT_NEAR(speed - 0.012f, world.player.speed, 1e-5f);  // brake plus drag
      ++braking;
    } else {
      EXPECT_LE(speed, 0.2f);  // snapped only once slow enough
    }
  }
  EXPECT_EQ(360.0f, world.player.direction);
  EXPECT_GT(braking, 0);
  EXPECT_LT(world.player.speed, before);
}

TEST_F(PlayerTest, BothTurnKeysCancel) {
  press(KEY_LEFT);
  press(KEY_RIGHT);
  for (int frame = 0; frame < 5; ++frame) ship_frame();
  // With both keys held, the two 4 degree steps cancel every frame. Releasing right leaves only
  // left's step of -4.
  EXPECT_EQ(0.0f, world.player.rotation);
  release(KEY_RIGHT);
  ship_frame();
  EXPECT_EQ(-4.0f, world.player.rotation);
}

TEST_F(PlayerTest, ShipWrapsJustOutsideTheScreen) {
  struct Case {
    float x, y, want_x, want_y;
  };
  // The limits are -20 and 660 across and -20 and 500 down. A ship exactly on a limit stays; one
  // half a pixel past it jumps to the opposite limit, on both axes at once in the last case.
  const Case cases[] = {
      {-20.5f, 100.0f, 660.0f, 100.0f}, {660.5f, 100.0f, -20.0f, 100.0f},
      {-20.0f, 100.0f, -20.0f, 100.0f}, {660.0f, 100.0f, 660.0f, 100.0f},
      {100.0f, -20.5f, 100.0f, 500.0f}, {100.0f, 500.5f, 100.0f, -20.0f},
      {100.0f, -20.0f, 100.0f, -20.0f}, {100.0f, 500.0f, 100.0f, 500.0f},
      {-21.0f, 501.0f, 660.0f, -20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    world.player.x = c.x;
    world.player.y = c.y;
    world.player.update(world, events);
    EXPECT_EQ(c.want_x, world.player.x);
    EXPECT_EQ(c.want_y, world.player.y);
  }
}

TEST_F(PlayerTest, OneShotPer11FramesAndAPressDuringTheWaitFiresWhenAllowed) {
  world.player.rotation = 90.0f;
  tap(KEY_LCONTROL);
  ship_frame();
  ASSERT_EQ(1, world.shots.Count());
  const auto& shot = *world.shots.begin();
  // A shot at rotation 90 appears one pixel up and left of the ship's centre, as
  // shot_tag::create_new places it from (320, 220).
  EXPECT_EQ(319.0f, shot->x);
  EXPECT_EQ(219.0f, shot->y);
  EXPECT_EQ(90.0f, shot->angle);
  EXPECT_EQ(1, cues(game_sounds.snd_shoot));

  world.shots.Clear();
  int fired_at = -1;
  // The frame-0 shot starts an 11 frame wait. The tap at frame 3 is remembered and fires on frame
  // 11, the first frame that allows it.
  for (int frame = 1; frame <= 20 && fired_at < 0; ++frame) {
    if (frame == 3) tap(KEY_LCONTROL);
    ship_frame();
    if (world.shots.Count() > 0) fired_at = frame;
  }
  EXPECT_EQ(11, fired_at);
  EXPECT_EQ(2, cues(game_sounds.snd_shoot));

  // Holding the key does not fire again.
  world.shots.Clear();
  press(KEY_LCONTROL);
  // Forty held frames give a single shot, so each shot needs a new press.
  for (int frame = 0; frame < 40; ++frame) ship_frame();
  EXPECT_EQ(1, world.shots.Count());
}

TEST_F(PlayerTest, CloakLasts200FramesWithASoundAtEachEnd) {
  tap(KEY_LALT);
  int cloaked = 0;
  int ended_sound_at = -1;
  // The cloak counter is non-zero on frames 0 to 199. Frame 0 is left out of the end-sound search
  // because the starting sound falls on it.
  for (int frame = 0; frame < 205; ++frame) {
    const int before = cues(game_sounds.snd_cloak);
    ship_frame();
    if (world.player.cloak_ctr != 0) ++cloaked;
    if (frame > 0 && cues(game_sounds.snd_cloak) > before) ended_sound_at = frame;
  }
  EXPECT_EQ(200, cloaked);
  EXPECT_EQ(199, ended_sound_at);  // the 200th cloaked frame
  EXPECT_EQ(2, cues(game_sounds.snd_cloak));

  // A press while cloaked waits for the cloak to end.
  tap(KEY_LALT);
  ship_frame();
  EXPECT_EQ(200, world.player.cloak_ctr);
  // This tap comes while the counter is 200. It is held for 200 frames until the counter reaches
  // 0, and only then does it start a new cloak.
  tap(KEY_LALT);
  for (int frame = 0; frame < 200; ++frame) ship_frame();
  EXPECT_EQ(0, world.player.cloak_ctr);
  ship_frame();
  EXPECT_EQ(200, world.player.cloak_ctr);  // restarted on the first frame that finds 0
}

TEST_F(PlayerTest, MenuKeyPausesAndSilencesAnActiveSaucer) {
  for (int active : {1, 0}) {
    for (int key : {KEY_SPACE, KEY_ESCAPE}) {
      SCOPED_TRACE(testing::Message() << "key " << key << " saucer " << active);
      // Every pass resets the state and puts fresh counting channels in place, so each key and
      // saucer pairing counts only its own stops. The music stops once in every pass; the effects
      // channel stops only when a saucer was active.
      GameState = kStatePlaying;
      game_paused = 0;
      world.ufo_active = active;
      auto music = std::make_shared<CountingChannel>();
      auto loop = std::make_shared<CountingChannel>();
      game_sounds.music_channel = music;
      game_sounds.effects_channel = loop;
      tap(key);
      world.player.get_inputs(world, controls, events);
      hear_events();
      EXPECT_EQ(kStateMenu, GameState);
      EXPECT_EQ(1, game_paused);
      EXPECT_EQ(1, music->stops);
      EXPECT_EQ(active, loop->stops);
    }
  }
}

TEST_F(PlayerTest, NewGameResetsTheGameButKeepsBestScoreAndCloak) {
  world.player.score = 900;
  world.player.best_sc = 5000;
  world.player.new_bs = 1;
  world.player.level = 4;
  world.player.lives = 1;
  world.player.cloak_ctr = 17;
  world.player.speed = 2.0f;
  world.player.rotation = 33.0f;
  world.ufo.scale = 0.7f;
  world.ufo.shot_on = 1;
  world.ufo_active = 1;
  world.wave_size = 7;
  add_shot(10, 10);
  add_astro(100, 100, 0.4f);
  particle_tag::create_new(world.particles, 3, 50, 50);

  // new_game resets score, new_bs, level, lives, ship motion, the saucer and the lists, but keeps
  // best_sc and the cloak counter. The new wave is one scale-1 asteroid entering at y -40.
  new_game(world);
  EXPECT_EQ(0, world.player.score);
  EXPECT_EQ(5000, world.player.best_sc);
  EXPECT_EQ(0, world.player.new_bs);
  EXPECT_EQ(1, world.player.level);
  EXPECT_EQ(3, world.player.lives);
  EXPECT_EQ(17, world.player.cloak_ctr);
  EXPECT_EQ(0.0f, world.player.speed);
  EXPECT_EQ(0.0f, world.player.rotation);
  EXPECT_EQ(320.0f, world.player.x);
  EXPECT_EQ(220.0f, world.player.y);
  EXPECT_EQ(1.0f, world.ufo.scale);
  EXPECT_EQ(0, world.ufo.shot_on);
  EXPECT_EQ(0, world.ufo_active);
  EXPECT_EQ(1, world.wave_size);
  EXPECT_GE(world.ufo_timer, 100);
  EXPECT_LE(world.ufo_timer, 999);
  EXPECT_EQ(0, world.shots.Count());
  EXPECT_EQ(0, world.particles.Count());
  ASSERT_EQ(1, world.astros.Count());
  const auto& a = *world.astros.begin();
  EXPECT_EQ(1.0f, a->scale);
  EXPECT_EQ(0.4f, a->speed);
  EXPECT_EQ(-40.0f, a->y);

  // Back to the start only: the game goes on.
  world.player.score = 70;
  world.player.x = 5.0f;
  // reset_ship only re-centres the ship; the score and the asteroid list stay as they were.
  reset_ship(world);
  EXPECT_EQ(70, world.player.score);
  EXPECT_EQ(320.0f, world.player.x);
  EXPECT_EQ(1, world.astros.Count());
}

}  // namespace
