/*
 * Tests of asteroids on the playfield fixture. Creation and reset draw from the seeded random
 * source in a fixed order, and the tests replay that order by reseeding with the same number and
 * drawing the same values. Each other test sets up the world, runs one astro_pass and checks the
 * result. A pass moves and wraps each asteroid and tests it against player shots, the saucer's
 * shot, the ship and the saucer. The checks cover score, splits, particle bursts, sound cues and
 * game state.
 */
#include "platform/numeric.h"
#include "platform/random.h"
#include "tests/game/play_fixture.h"

namespace {

using AstroTest = PlayfieldTest;

// The heading draw: an even choice of range, then the heading.
float expected_heading() {
  // A value drawn from 0..4 that truncates below 2 picks a heading in the 15..285 range; otherwise
  // the heading comes from -15..-285. These are the two bands checked further down.
  if (TruncateToInt(RandomRange(4, 0)) < 2) return static_cast<float>(RandomRange(15, 285));
  return static_cast<float>(RandomRange(-15, -285));
}

TEST_F(AstroTest, CreateNewDrawsPlaceHeadingAndSpinInOrder) {
  for (int place : {0, 1}) {
    SCOPED_TRACE(place);
    world.astros.Clear();
    // Reseeding with 777 before creating and again before the expected draws makes both sequences
    // the same. For each asteroid the draws come as placement angle, radius, heading (two draws)
    // and spin.
    SeedRandom(777);
    astro_tag::create_new(world.astros, place, 5, 123.0f, 45.0f, 0.7f, 1.0f);
    ASSERT_EQ(5, world.astros.Count());

    SeedRandom(777);
    for (const auto& a : world.astros) {
      // t and r are drawn even for place 1, because creation must draw them in every case for the
      // later draws to line up.
      const float t = static_cast<float>(RandomRange(360, 0));
      const int32_t r = TruncateToInt(RandomRange(300, 0));
      EXPECT_EQ(expected_heading(), a->angle);
      EXPECT_EQ(TruncateToInt(RandomRange(359, 0)), a->rotation);
      EXPECT_EQ(0.7f, a->scale);
      EXPECT_EQ(1.0f, a->speed);
      if (place == 0) {
        // Place 0 puts asteroids above the top edge at y -40, centred on x 320. For example, t 90
        // and r 100 give x 420.
        EXPECT_EQ(static_cast<float>(320 + SinDeg(t) * r), a->x);
        EXPECT_EQ(-40.0f, a->y);
      } else {
        EXPECT_EQ(123.0f, a->x);
        EXPECT_EQ(45.0f, a->y);
      }
      EXPECT_TRUE((a->angle >= 15.0f && a->angle < 285.0f) ||
                  (a->angle >= -285.0f && a->angle < -15.0f));
    }
  }
  world.astros.Clear();
  // A count of zero or below creates nothing.
  astro_tag::create_new(world.astros, 0, 0, 0, 0, 1.0f, 0.4f);
  astro_tag::create_new(world.astros, 0, -3, 0, 0, 1.0f, 0.4f);
  EXPECT_TRUE(world.astros.IsEmpty());
}

TEST_F(AstroTest, ResetAllSendsEveryAsteroidToMinus14WithANewHeading) {
  const auto a = add_astro(100.0f, 300.0f, 0.4f, 33.0f, 1.5f);
  const auto b = add_astro(500.0f, 10.0f, 1.0f, -100.0f, 0.4f);
  a->rotation = 77;
  SeedRandom(99);
  // reset_all draws one heading per asteroid in list order and moves each to y -14. It keeps x,
  // rotation, speed and scale.
  astro_tag::reset_all(world.astros);
  SeedRandom(99);
  EXPECT_EQ(expected_heading(), a->angle);
  EXPECT_EQ(expected_heading(), b->angle);
  EXPECT_EQ(-14.0f, a->y);
  EXPECT_EQ(-14.0f, b->y);
  EXPECT_EQ(100.0f, a->x);
  EXPECT_EQ(500.0f, b->x);
  EXPECT_EQ(77, a->rotation);
  EXPECT_EQ(1.5f, a->speed);
  EXPECT_EQ(0.4f, a->scale);
}

TEST_F(AstroTest, WrapsInABand40PixelsOutsideTheScreen) {
  struct Case {
    float x, y, angle, speed;
    float want_x, want_y;
  };
  // Movement is x += sin(angle)*speed and y -= cos(angle)*speed. Going past a limit (-40 or 680
  // across, -40 or 520 down) jumps to the opposite limit, while landing exactly on it does not. So
  // x -39 at speed 1 stops on -40, but at speed 1.5 it reaches -40.5 and wraps to 680.
  const Case cases[] = {
      {-39.0f, 200.0f, 270.0f, 1.0f, -40.0f, 200.0f},
      {-39.0f, 200.0f, 270.0f, 1.5f, 680.0f, 200.0f},
      {679.0f, 200.0f, 90.0f, 1.0f, 680.0f, 200.0f},
      {679.0f, 200.0f, 90.0f, 1.5f, -40.0f, 200.0f},
      {200.0f, 519.0f, 180.0f, 1.5f, 200.0f, -40.0f},
      // A new wave starts at y = -40: heading up it passes the limit on its
      // first move and comes in from the bottom; heading down it comes in.
      {200.0f, -40.0f, 30.0f, 0.4f, static_cast<float>(200 + SinDeg(30) * 0.4f), 520.0f},
      {200.0f, -40.0f, 150.0f, 0.4f, static_cast<float>(200 + SinDeg(150) * 0.4f),
       static_cast<float>(-40 - CosDeg(150) * 0.4f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " heading " << c.angle);
    world.astros.Clear();
    const auto a = add_astro(c.x, c.y, 0.4f, c.angle, c.speed);
    astro_pass();
    EXPECT_NEAR(c.want_x, a->x, 1e-4f);
    EXPECT_NEAR(c.want_y, a->y, 1e-4f);
    EXPECT_EQ(1, a->rotation);
  }
}

TEST_F(AstroTest, PlayerShotsScoreSplitAndBurstBySize) {
  struct Case {
    float scale;
    int points, fragments, children;
    float child_scale, child_speed;
  };
  // Scores, particle fragments and children by size. A large asteroid gives 150 points, 6
  // fragments and 2 medium children at speed 1. A medium one gives 100 points, 5 fragments and 3
  // small children at 1.5. A small one gives 150 points and 4 fragments with no children.
  const Case cases[] = {
      {1.0f, 150, 6, 2, 0.7f, 1.0f},
      {0.7f, 100, 5, 3, 0.4f, 1.5f},
      {0.4f, 150, 4, 0, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    clear_field(world);
    world.player.score = 1000;
    const int hits = cues(game_sounds.snd_astrohit);
    const auto a = add_astro(300.0f, 200.0f, c.scale);
    add_shot(305.0f, 195.0f);
    astro_pass();
    EXPECT_EQ(1000 + c.points, world.player.score);
    EXPECT_TRUE(world.shots.IsEmpty());
    EXPECT_FALSE(world.astros.Contains(a.get()));
    EXPECT_EQ(c.fragments, world.particles.Count());
    EXPECT_EQ(hits + 1, cues(game_sounds.snd_astrohit));
    // Children are born at the centre and already had their first move.
    ASSERT_EQ(c.children, world.astros.Count());
    for (const auto& child : world.astros) {
      EXPECT_EQ(c.child_scale, child->scale);
      EXPECT_EQ(c.child_speed, child->speed);
      // After its first move a child lies at most its speed away from the parent's centre.
      EXPECT_NEAR(300.0f, child->x, c.child_speed + 1e-4f);
      EXPECT_NEAR(200.0f, child->y, c.child_speed + 1e-4f);
      EXPECT_GE(child->rotation, 1);
    }
    for (const auto& p : world.particles) {
      EXPECT_EQ(300.0f, p->x);
      EXPECT_EQ(200.0f, p->y);
    }
  }
}

TEST_F(AstroTest, ShotBoxIsStrictAndEveryShotInsideCounts) {
  // Large: half-size 37 x 36.
  const auto a = add_astro(300.0f, 200.0f, 1.0f);
  // The shots sit exactly on the half-size, and the strict bounds miss them both.
  add_shot(337.0f, 200.0f);
  add_shot(300.0f, 164.0f);
  astro_pass();
  EXPECT_TRUE(world.astros.Contains(a.get()));
  EXPECT_EQ(2, world.shots.Count());

  clear_field(world);
  add_astro(300.0f, 200.0f, 1.0f);
  add_shot(336.9f, 200.0f);
  add_shot(300.0f, 164.1f);
  add_shot(10.0f, 10.0f);  // elsewhere
  astro_pass();
  // Both shots hit the same asteroid, so everything doubles: 2 × 150 points, 2 × 6 fragments and 2
  // × 2 children.
  EXPECT_EQ(300, world.player.score);  // both shots inside scored
  EXPECT_EQ(1, world.shots.Count());
  EXPECT_EQ(12, world.particles.Count());
  EXPECT_EQ(4, world.astros.Count());  // children twice
}

TEST_F(AstroTest, SaucerShotSplitsWithoutPoints) {
  const auto a = add_astro(300.0f, 200.0f, 0.7f);
  world.ufo.shot_on = 1;
  world.ufo.shot_x = 310.0f;
  world.ufo.shot_y = 210.0f;
  // The saucer's shot is used up, and the medium asteroid splits into 3 with 5 fragments but no
  // points.
  astro_pass();
  EXPECT_EQ(0, world.ufo.shot_on);
  EXPECT_EQ(0, world.player.score);
  EXPECT_FALSE(world.astros.Contains(a.get()));
  EXPECT_EQ(3, world.astros.Count());
  EXPECT_EQ(5, world.particles.Count());
}

TEST_F(AstroTest, TouchingTheShipKillsItAndTakesAnActiveSaucerAlong) {
  world.player.x = 300.0f;
  world.player.y = 200.0f;
  world.ufo_active = 1;
  world.ufo.x = 600.0f;
  world.ufo.y = 400.0f;
  world.ufo.scale = 1.0f;
  // The asteroid sits 30 px from the ship, inside the collision box. The large asteroid splits
  // into 2, and the active saucer is removed, with one stop on the effects channel.
  const auto a = add_astro(330.0f, 200.0f, 1.0f);
  astro_pass();
  EXPECT_TRUE(world.ship_lost);
  EXPECT_EQ(0, world.player.score);
  EXPECT_FALSE(world.astros.Contains(a.get()));
  EXPECT_EQ(4 + 6, world.particles.Count());
  EXPECT_EQ(2, world.astros.Count());
  EXPECT_EQ(0, world.ufo_active);
  EXPECT_EQ(1, stops(game_sounds.effects_channel));
  EXPECT_EQ(1, cues(game_sounds.snd_astrohit));
  EXPECT_EQ(kStateDeath, GameState);  // once the frame's events are taken up
}

TEST_F(AstroTest, ShipIsSafeWhileCloakedOrAlreadyDying) {
  world.player.x = 300.0f;
  world.player.y = 200.0f;
  for (bool lost : {false, true}) {
    for (int cloak : {0, 5}) {
      // Skips the only combination in which the ship would be hit.
      if (!lost && cloak == 0) continue;
      SCOPED_TRACE(testing::Message() << "lost " << lost << " cloak " << cloak);
      clear_field(world);
      world.ship_lost = lost;
      world.player.cloak_ctr = cloak;
      const auto a = add_astro(310.0f, 200.0f, 1.0f);
      astro_pass();
      EXPECT_TRUE(world.astros.Contains(a.get()));
      EXPECT_EQ(lost, world.ship_lost);
      EXPECT_TRUE(world.particles.IsEmpty());
      EXPECT_TRUE(events.empty());
    }
  }
  // Just clear of the ship's drawn shape (0.9 x 0.7 of 31 x 33): no hit.
  clear_field(world);
  world.ship_lost = false;
  world.player.cloak_ctr = 0;
  add_astro(331.0f, 200.0f, 0.4f);
  astro_pass();
  EXPECT_FALSE(world.ship_lost);
}

TEST_F(AstroTest, TouchingTheSaucerDestroysBothWithoutPoints) {
  world.player.x = 100.0f;
  world.player.y = 100.0f;
  world.ufo_active = 1;
  world.ufo.scale = 1.0f;
  world.ufo.x = 400.0f;  // saucer image spans 400..431 x 300..314
  world.ufo.y = 300.0f;
  const auto a = add_astro(380.0f, 305.0f, 0.4f);  // small: 29.6 wide, reaches 394.8
  astro_pass();
  EXPECT_EQ(1, world.ufo_active);  // not touching yet

  a->x = 390.0f;  // now reaches 404.8
  astro_pass();
  EXPECT_EQ(0, world.ufo_active);
  EXPECT_EQ(1, stops(game_sounds.effects_channel));
  EXPECT_EQ(0, world.player.score);
  EXPECT_FALSE(world.ship_lost);
  EXPECT_FALSE(world.astros.Contains(a.get()));
  EXPECT_EQ(4 + 4, world.particles.Count());
}

}  // namespace
