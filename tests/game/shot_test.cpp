/*
 * Checks shot_tag motion and wrapping by calling update directly, and checks that clear_field
 * empties every list. A shot moves 4 pixels per update along its angle (90 right, 180 down, 0 up).
 * It wraps only when it passes an edge of the 640 by 480 field, and it is removed on its 111th
 * update.
 */
#include "tests/game/play_fixture.h"

namespace {

using ShotTest = PlayfieldTest;

TEST_F(ShotTest, FiredRightFromTheMiddleWrapsOnUpdate81AndDiesOnUpdate111) {
  shot_tag::create_new(world.shots, 320.0f, 220.0f, 90.0f);
  // This copy of the shared pointer keeps the shot readable after the list drops it.
  const auto shot = *world.shots.begin();
  EXPECT_EQ(319.0f, shot->x);
  int wrapped_at = -1;
  int updates = 0;
  while (world.shots.Contains(shot.get()) && updates < 200) {
    const float before = shot->x;
    for (const auto& s : world.shots) s->update(world);
    ++updates;
    if (shot->x < before) wrapped_at = updates;
    EXPECT_EQ(219.0f, shot->y);
  }
  // From x 319, 80 updates reach 639; the 81st passes 640 and lands on 0, and 30 more bring the
  // shot to 120.
  EXPECT_EQ(81, wrapped_at);
  EXPECT_EQ(111, updates);
  EXPECT_EQ(120.0f, shot->x);
  EXPECT_EQ(111, shot->distance);
}

TEST_F(ShotTest, WrapsOnlyBeyondTheExactScreenEdges) {
  struct Case {
    float x, y, angle;
    float want_x, want_y;
  };
  const Case cases[] = {
      {636.0f, 100.0f, 90.0f, 640.0f, 100.0f},  // exactly on the edge stays
      {637.0f, 100.0f, 90.0f, 0.0f, 100.0f},    // overshoot is dropped
      {4.0f, 100.0f, 270.0f, 0.0f, 100.0f},     {3.0f, 100.0f, 270.0f, 640.0f, 100.0f},
      {100.0f, 476.0f, 180.0f, 100.0f, 480.0f}, {100.0f, 477.0f, 180.0f, 100.0f, 0.0f},
      {100.0f, 4.0f, 0.0f, 100.0f, 0.0f},       {100.0f, 3.0f, 0.0f, 100.0f, 480.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " heading " << c.angle);
    const auto s = add_shot(c.x, c.y, c.angle);
    // Starting at 50, one update ages the shot to 51, well short of removal.
    s->distance = 50;
    s->update(world);
    EXPECT_NEAR(c.want_x, s->x, 1e-4f);
    EXPECT_NEAR(c.want_y, s->y, 1e-4f);
    EXPECT_EQ(51, s->distance);  // age and heading survive the wrap
    EXPECT_EQ(c.angle, s->angle);
    EXPECT_TRUE(world.shots.Contains(s.get()));
  }
}

TEST_F(ShotTest, ClearFieldEmptiesEveryList) {
  for (int i = 0; i < 11; ++i) shot_tag::create_new(world.shots, 10.0f * i, 5.0f, 0.0f);
  add_astro(100.0f, 100.0f, 1.0f);
  particle_tag::create_new(world.particles, 3, 50.0f, 50.0f);
  EXPECT_EQ(11, world.shots.Count());
  clear_field(world);
  EXPECT_TRUE(world.shots.IsEmpty());
  EXPECT_TRUE(world.astros.IsEmpty());
  EXPECT_TRUE(world.particles.IsEmpty());
}

}  // namespace
