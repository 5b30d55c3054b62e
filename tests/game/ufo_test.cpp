/*
 * Tests the saucer held in world.ufo against the PlayfieldTest world: warp_in, the per-frame
 * update, the shot's own shot_update, and the boxes they test against player shots and the
 * player's ship. SetUp sets the scale to 1 and parks the player far from the saucer's row, so only
 * cases that move the player can collide. place() sets the saucer's position and heading directly
 * and leaves its shot in flight. Because the shot is already in flight, an update neither fires
 * nor draws random numbers unless a test clears shot_on. Expected values come from stepping the
 * code by hand, 2 pixels per frame for the saucer and 6 for its shot.
 */
#include "platform/numeric.h"
#include "platform/random.h"
#include "tests/game/play_fixture.h"

namespace {

class UfoTest : public PlayfieldTest {
 protected:
  void SetUp() override {
    PlayfieldTest::SetUp();
    // Every box size in these tests (15 x 7 for the saucer) assumes scale 1.
    world.ufo.scale = 1.0f;
    world.player.x = 100.0f;  // well away from the saucer's path
    world.player.y = 450.0f;
    world.player.level = 1;
  }

  // Puts the saucer on the field at (x, y) with its shot already in flight
  // far away, so an update does not fire.
  void place(float x, float y, float angle = 90.0f) {
    world.ufo_active = 1;
    world.ufo.x = x;
    world.ufo.y = y;
    world.ufo.angle = angle;
    world.ufo.shot_on = 1;
    world.ufo.shot_x = 5.0f;
    world.ufo.shot_y = 5.0f;
  }
};

TEST_F(UfoTest, WarpInPicksASideAndHeightAndCrossesIn341Frames) {
  for (int32_t seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(seed);
    SeedRandom(seed);
    // Replays the draws warp_in makes after the same seed, first the side and then the height. The
    // second SeedRandom hands warp_in that same sequence.
    const bool from_left = TruncateToInt(RandomRange(4, 0)) < 2;
    const float height = static_cast<float>(RandomRange(100, 380));
    SeedRandom(seed);
    world.ufo.shot_on = 1;  // the previous saucer's shot
    const int loops = cues(game_sounds.snd_ufoloop);
    world.ufo.warp_in(world, events);
    EXPECT_EQ(1, world.ufo_active);
    EXPECT_EQ(0, world.ufo.shot_on);
    EXPECT_EQ(loops + 1, cues(game_sounds.snd_ufoloop));
    EXPECT_EQ(from_left ? -20.0f : 660.0f, world.ufo.x);
    EXPECT_EQ(from_left ? 90.0f : 270.0f, world.ufo.angle);
    EXPECT_EQ(height, world.ufo.y);

    // The saucer moves 2 pixels per update along its heading, so -20 becomes -18 and 660 becomes
    // 658.
    world.ufo.update(world, events);
    EXPECT_EQ(from_left ? -18.0f : 658.0f, world.ufo.x);
    int frames = 1;
    while (world.ufo_active != 0 && frames < 500) {
      world.ufo.update(world, events);
      ++frames;
      EXPECT_EQ(height, world.ufo.y);
    }
    // From -20 at 2 per frame, x is 660 after 340 updates, which is not yet past 661. The 341st
    // update reaches 662 and ends the saucer. From the right, 660 - 682 = -22, which is past -21.
    EXPECT_EQ(341, frames);
    EXPECT_EQ(from_left ? 662.0f : -22.0f, world.ufo.x);
    // stops() counts stops on the effects channel, so one stop means the loop cued by warp_in was
    // ended exactly once.
    EXPECT_EQ(1, stops(game_sounds.effects_channel));  // its loop sound, stopped once
  }
}

// The exit test is strict and runs after the move. Heading 90: 659 + 2 = 661 stays, while 659.5 +
// 2 = 661.5 leaves. Heading 270: -19 - 2 = -21 stays, while -21.5 leaves.
TEST_F(UfoTest, LeavesOnlyPastMinus21Or661) {
  struct Case {
    float x, angle;
    int active;
  };
  const Case cases[] = {
      {659.0f, 90.0f, 1}, {659.5f, 90.0f, 0}, {-19.0f, 270.0f, 1}, {-19.5f, 270.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " heading " << c.angle);
    place(c.x, 200.0f, c.angle);
    world.ufo.update(world, events);
    EXPECT_EQ(c.active, world.ufo_active);
  }
}

// The shot test runs after the move, around the saucer's new x of 200, and its bounds are strict.
// 214.9 is inside 200 + 15, but 215 and 185 are not. 206.9 is inside 200 + 7, but 207 and 193 are
// not. A hit ends the saucer, scores 200 at level 1 and takes the shot away.
TEST_F(UfoTest, ShotBoxIsCentredOnTheTopLeftCorner) {
  // Scale 1: half-size 15 x 7 around (200, 200).
  struct Case {
    float x, y;
    bool hit;
  };
  const Case cases[] = {
      {186.0f, 194.0f, true},  // above and left of the drawn saucer
      {214.9f, 206.9f, true},
      {215.0f, 200.0f, false},
      {185.0f, 200.0f, false},
      {200.0f, 207.0f, false},
      {200.0f, 193.0f, false},
      {222.0f, 210.0f, false},  // inside the drawn picture, outside the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    world.shots.Clear();
    world.player.score = 0;
    place(198.0f, 200.0f);  // the update moves it to 200
    add_shot(c.x, c.y);
    world.ufo.update(world, events);
    EXPECT_EQ(c.hit ? 0 : 1, world.ufo_active);
    EXPECT_EQ(c.hit ? 200 : 0, world.player.score);
    EXPECT_EQ(c.hit, world.shots.IsEmpty());
  }
}

// Both shots at x 300 and 301 lie in the box around (300, 200). Each one scores level x 200, so
// level 3 with two shots gives 1200. Each also adds 4 particles and one channel stop.
TEST_F(UfoTest, EveryShotInTheBoxScoresLevelTimes200) {
  struct Case {
    int level, shots, score;
  };
  const Case cases[] = {{1, 1, 200}, {7, 1, 1400}, {1, 2, 400}, {3, 2, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " shots " << c.shots);
    clear_field(world);
    world.player.score = 0;
    world.player.level = c.level;
    place(298.0f, 200.0f);
    for (int i = 0; i < c.shots; ++i) add_shot(300.0f + i, 201.0f);
    const int before = stops(game_sounds.effects_channel);
    world.ufo.update(world, events);
    EXPECT_EQ(c.score, world.player.score);
    EXPECT_EQ(0, world.ufo_active);
    EXPECT_TRUE(world.shots.IsEmpty());
    EXPECT_EQ(4 * c.shots, world.particles.Count());
    EXPECT_EQ(before + c.shots, stops(game_sounds.effects_channel));
  }
}

// After the move the saucer is at (300, 200), 10 and 5 pixels from the ship. The ship is lost with
// no score, 8 particles are added and the channel is stopped once.
TEST_F(UfoTest, TouchingTheShipKillsItWithoutPointsAndLeavesALastShot) {
  world.player.x = 310.0f;
  world.player.y = 205.0f;
  place(298.0f, 200.0f);
  // With no shot in flight, the same update fires a new shot from the saucer's moved position.
  world.ufo.shot_on = 0;
  world.ufo.update(world, events);
  EXPECT_TRUE(world.ship_lost);
  EXPECT_EQ(0, world.ufo_active);
  EXPECT_EQ(0, world.player.score);
  EXPECT_EQ(8, world.particles.Count());
  EXPECT_EQ(1, stops(game_sounds.effects_channel));
  // The update that ended the saucer still fired.
  EXPECT_EQ(1, world.ufo.shot_on);
  EXPECT_EQ(300.0f, world.ufo.shot_x);
  EXPECT_EQ(200.0f, world.ufo.shot_y);

  // Cloaked or already lost: no collision.
  for (int cloak : {0, 3}) {
    // Case 0 leaves the ship uncloaked but already lost; case 3 leaves it cloaked but not lost. In
    // both the saucer stays active.
    world.ship_lost = cloak == 0;
    world.player.cloak_ctr = cloak;
    place(298.0f, 200.0f);
    world.ufo.update(world, events);
    EXPECT_EQ(1, world.ufo_active);
  }
}

TEST_F(UfoTest, ShotFliesSixPixelsAFrameAndKillsTheShipInItsBox) {
  place(298.0f, 200.0f);
  world.ufo.shot_on = 0;
  SeedRandom(31);
  world.ufo.update(world, events);
  SeedRandom(31);
  // The shot's angle is one truncated RandomRange(359, 0) draw. Replaying seed 31 gives the same
  // number.
  EXPECT_EQ(TruncateToInt(RandomRange(359, 0)), world.ufo.shot_ang);
  world.ufo.shot_ang = 90;
  world.ufo.shot_update(world, events);
  // At angle 90 the shot moves +6 in x, from 300 to 306.
  EXPECT_EQ(306.0f, world.ufo.shot_x);

  // Ship box: half-size 13 x 11, strict.
  struct Case {
    float dx, dy;
    bool hit;
  };
  // The shot moves 6 before the strict test, so it ends 300 + dy from the ship. 12.9 and 10.9 are
  // inside the box, while 13 and 11 exactly are outside. A hit also ends the shot.
  const Case cases[] = {{12.9f, 10.9f, true},
                        {-12.9f, -10.9f, true},
                        {13.0f, 0.0f, false},
                        {0.0f, 11.0f, false},
                        {-13.0f, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    world.ship_lost = false;
    world.particles.Clear();
    world.player.x = 200.0f;
    world.player.y = 300.0f;
    world.ufo.shot_on = 1;
    world.ufo.shot_ang = 0;
    world.ufo.shot_x = 200.0f + c.dx;
    world.ufo.shot_y = 306.0f + c.dy;  // moves 6 up first
    world.ufo.shot_update(world, events);
    EXPECT_EQ(c.hit, world.ship_lost);
    EXPECT_EQ(c.hit ? 0 : 1, world.ufo.shot_on);
    EXPECT_EQ(c.hit ? 8 : 0, world.particles.Count());
  }
  EXPECT_EQ(1, world.ufo_active);  // the saucer flies on
}

TEST_F(UfoTest, ShotEndsBeyondTheScreenWithoutWrapping) {
  struct Case {
    float x, y;
    int angle;
    int on;
  };
  // The shot stays on only while its moved position is within 0..640 by 0..480, and edges count as
  // inside. For example, 634 + 6 = 640 stays, 635 + 6 = 641 ends, 6 - 6 = 0 stays and 5 - 6 = -1
  // ends, with no wrap to the far side.
  const Case cases[] = {{634.0f, 100.0f, 90, 1}, {635.0f, 100.0f, 90, 0},  {6.0f, 100.0f, 270, 1},
                        {5.0f, 100.0f, 270, 0},  {100.0f, 474.0f, 180, 1}, {100.0f, 475.0f, 180, 0},
                        {100.0f, 5.0f, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    world.ufo.shot_on = 1;
    world.ufo.shot_x = c.x;
    world.ufo.shot_y = c.y;
    world.ufo.shot_ang = c.angle;
    world.ufo.shot_update(world, events);
    EXPECT_EQ(c.on, world.ufo.shot_on);
  }
}

}  // namespace
