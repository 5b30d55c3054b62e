/*
 * Checks the particle rules through the play-field fixture: how create_new draws each particle's
 * values from the random generator, how long growing and shrinking particles live, and where they
 * are removed. The draw-order test reseeds the generator with the same seed and replays the draws,
 * so any change to the number or order of random calls in create_new breaks it. particle_pass
 * updates every particle in the list once, as the playing frame does.
 */
#include "platform/numeric.h"
#include "platform/random.h"
#include "tests/game/play_fixture.h"

namespace {

using ParticleTest = PlayfieldTest;

TEST_F(ParticleTest, CreateNewDrawsSpeedHeadingSpinAndKindInOrder) {
  SeedRandom(4242);
  particle_tag::create_new(world.particles, 30, 200.0f, 150.0f);
  ASSERT_EQ(30, world.particles.Count());
  // Same seed again, so the draws below repeat those create_new made for each particle: speed,
  // heading, spin, then kind.
  SeedRandom(4242);
  int kinds[3] = {};
  for (const auto& p : world.particles) {
    EXPECT_EQ(static_cast<float>(RandomRange(0.1, 4)), p->speed);
    EXPECT_EQ(static_cast<float>(RandomRange(359, 0)), p->angle);
    EXPECT_EQ(TruncateToInt(RandomRange(359, 0)), p->rotation);
    const int kind = TruncateToInt(RandomRange(3, 0));
    ++kinds[kind];
    // Indexed by the drawn kind: kind 0 grows, kind 1 keeps its size, kind 2 shrinks.
    const float steps[3][2] = {{0.04f, 0.01f}, {0.0f, 0.0f}, {-0.04f, -0.01f}};
    EXPECT_EQ(steps[kind][0], p->ostp);
    EXPECT_EQ(steps[kind][1], p->sc_stp);
    EXPECT_EQ(0.8f, p->scale);
    EXPECT_EQ(0.0f, p->offs);
    EXPECT_EQ(200.0f, p->x);
    EXPECT_EQ(150.0f, p->y);
  }
  EXPECT_GT(kinds[0], 0);
  EXPECT_GT(kinds[1], 0);
  EXPECT_GT(kinds[2], 0);

  world.particles.Clear();
  // Zero and negative counts must add nothing.
  particle_tag::create_new(world.particles, 0, 1.0f, 1.0f);
  particle_tag::create_new(world.particles, -2, 1.0f, 1.0f);
  EXPECT_TRUE(world.particles.IsEmpty());
}

TEST_F(ParticleTest, GrowingLasts222UpdatesShrinking72AndConstantStays) {
  struct Case {
    float sc_stp, ostp;
    int removed_on;  // 0: still there after 400 updates
  };
  // From 0.8, a step of 0.01 first passes 3 on update 221, and a step of -0.01 first passes 0.1 on
  // update 71; each particle is expected to go one update after that.
  const Case cases[] = {{0.01f, 0.04f, 222}, {-0.01f, -0.04f, 72}, {0.0f, 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sc_stp);
    world.particles.Clear();
    auto p = std::make_shared<particle_tag>();
    p->x = 320.0f;
    p->y = 240.0f;
    p->scale = 0.8f;
    p->sc_stp = c.sc_stp;
    p->ostp = c.ostp;
    world.particles.AddLast(p);
    int updates = 0;
    // Capped at 400 so that a particle that is never removed still ends the loop.
    while (world.particles.Contains(p.get()) && updates < 400) {
      particle_pass();
      ++updates;
    }
    EXPECT_EQ(c.removed_on == 0 ? 400 : c.removed_on, updates);
    EXPECT_EQ(c.removed_on != 0, !world.particles.Contains(p.get()));
    EXPECT_EQ(6 * updates, p->rotation);  // the step runs on the removing update too
  }
}

TEST_F(ParticleTest, SizeLimitsAreExclusive) {
  struct Case {
    float scale;
    bool kept;
  };
  // A particle exactly at 3 or 0.1 stays; one just past either limit goes.
  const Case cases[] = {{3.0f, true}, {3.001f, false}, {0.1f, true}, {0.099f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    world.particles.Clear();
    auto p = std::make_shared<particle_tag>();
    p->x = 320.0f;
    p->y = 240.0f;
    p->scale = c.scale;
    world.particles.AddLast(p);
    particle_pass();
    EXPECT_EQ(c.kept, world.particles.Contains(p.get()));
  }
}

TEST_F(ParticleTest, CulledOnlyBeyondTheScreenEdges) {
  struct Case {
    float x, y;
    bool kept;
  };
  const Case cases[] = {
      {0.0f, 100.0f, true},    {640.0f, 100.0f, true},  {100.0f, 0.0f, true},
      {100.0f, 480.0f, true},  {-0.5f, 100.0f, false},  {640.5f, 100.0f, false},
      {100.0f, -0.5f, false},  {100.0f, 480.5f, false}, {-10.0f, 500.0f, false},
      {700.0f, -40.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    world.particles.Clear();
    auto keep = std::make_shared<particle_tag>();
    keep->x = 320.0f;
    keep->y = 240.0f;
    keep->scale = 1.0f;
    auto p = std::make_shared<particle_tag>();
    p->x = c.x;
    p->y = c.y;
    p->scale = 1.0f;
    // Added before keep, so that p is removed in the middle of the pass with keep still to come.
    world.particles.AddLast(p);
    world.particles.AddLast(keep);
    particle_pass();
    EXPECT_EQ(c.kept, world.particles.Contains(p.get()));
    EXPECT_TRUE(world.particles.Contains(keep.get()));  // a repeated removal hits only its own
    EXPECT_EQ(6, keep->rotation);                       // and the pass goes on to the next
  }
}

}  // namespace
