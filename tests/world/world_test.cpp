// The play field's rules stepped with scripted controls: no window, no GL, no
// sound. Shapes are solid rectangles of the game's picture sizes, so every
// collision can be worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/playfield/ship_controls.h"
#include "game/playfield/world.h"
#include "platform/random.h"

namespace {

// Builds a solid rectangle of the given size. When centred, the handle sits at half the width and
// height by integer division, so the 31-wide ship gets 15, not 15.5. Otherwise the handle keeps
// its default.
TShape solid(int w, int h, bool centred) {
  TShape shape;
  shape.width = w;
  shape.height = h;
  if (centred) {
    shape.handle_x = static_cast<float>(w / 2);
    shape.handle_y = static_cast<float>(h / 2);
  }
  return shape;
}

// Held controls by frame, and presses that wait until the ship takes them.
struct Script : ShipControls {
  // Held controls, read again on every frame for as long as a test leaves them set.
  bool left = false, right = false, up = false;
  // Presses waiting to be taken; each fire, cloak or pause call uses up at most one.
  int fires = 0, cloaks = 0, pauses = 0;

  bool turn_left() override { return left; }
  bool turn_right() override { return right; }
  bool thrust() override { return up; }
  bool fire() override { return take(fires); }
  bool cloak() override { return take(cloaks); }
  bool pause() override { return take(pauses); }

  // Uses up one waiting press per call. With a count of 2 it answers true twice, then false, which
  // lets the cloak test hold a second press back until the ship accepts it.
  static bool take(int& presses) {
    if (presses == 0) return false;
    --presses;
    return true;
  }
};

// How many times `e` occurs among `events`.
int count(const Events& events, Event e) {
  return static_cast<int>(std::count(events.begin(), events.end(), e));
}

class WorldTest : public ::testing::Test {
 protected:
  // A fixed seed makes new_game's random rocks repeat from run to run. Those rocks are then
  // cleared, so each test places its own. Looping tests call SetUp again to start every case with
  // a fresh world, fresh controls and no events.
  void SetUp() override {
    SeedRandom(20261213);
    controls = Script{};
    events.clear();
    world.shapes = {solid(31, 33, true), solid(74, 73, true), solid(31, 14, false)};
    new_game(world);
    world.astros.Clear();
    world.ufo_timer = 100000;  // no saucer unless a test wants one
  }

  // Returns the shared pointer so a test can move the rock later or ask whether the field still
  // holds it.
  std::shared_ptr<astro_tag> add_rock(float x, float y, float scale) {
    auto a = std::make_shared<astro_tag>();
    a->x = x;
    a->y = y;
    a->scale = scale;
    world.astros.AddLast(a);
    return a;
  }

  // Steps until `done` holds, at most `limit` frames; the events of every
  // frame stepped are kept. Returns the frames stepped.
  template <class Done>
  int step_until(Done done, int limit = 300) {
    // Frames count from 1. A run that never meets `done` returns -1, which the ASSERT_GT checks
    // catch.
    for (int frame = 1; frame <= limit; ++frame) {
      Events frame_events;
      step(world, controls, frame_events);
      // Events keep piling up across calls until SetUp runs or a test clears them.
      events.insert(events.end(), frame_events.begin(), frame_events.end());
      if (done(frame_events)) return frame;
    }
    return -1;
  }

  World world;
  Script controls;
  Events events;
};

TEST_F(WorldTest, AShotSplitsARockByItsSizeAndScoresIt) {
  struct Case {
    float scale;
    int children;
    float child_scale;
    int fragments;
    int points;
  };
  // Each row gives a rock scale, then the rocks it splits into, their scale, the particle count
  // and the score. A 1.0 rock leaves two 0.7 rocks, a 0.7 rock leaves three 0.4 rocks, and a 0.4
  // rock leaves none.
  const Case cases[] = {
      {1.0f, 2, 0.7f, 6, 150},
      {0.7f, 3, 0.4f, 5, 100},
      {0.4f, 0, 0.0f, 4, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    // Starts each case on an empty field, with zero score and no earlier events.
    SetUp();
    // Straight above the nose, out of the ship's reach.
    const auto rock = add_rock(319.0f, 60.0f, c.scale);
    controls.fires = 1;
    ASSERT_GT(step_until([](const Events& e) { return count(e, Event::kRockHit) > 0; }), 0);
    EXPECT_FALSE(world.astros.Contains(rock.get()));
    EXPECT_EQ(c.points, world.player.score);
    EXPECT_EQ(c.children, world.astros.Count());
    for (const auto& child : world.astros) {
      EXPECT_EQ(c.child_scale, child->scale);
    }
    EXPECT_TRUE(world.shots.IsEmpty());
    EXPECT_EQ(c.fragments, world.particles.Count());
    EXPECT_EQ(1, count(events, Event::kShotFired));
    EXPECT_FALSE(world.ship_lost);
  }
}

TEST_F(WorldTest, TheFrameARockIsHitItIsStillInThePictureWhereItStood) {
  const auto rock = add_rock(319.0f, 60.0f, 0.4f);
  controls.fires = 1;
  ASSERT_GT(step_until([](const Events& e) { return count(e, Event::kRockHit) > 0; }), 0);
  // The hit rock is already gone from astros but still appears once in the picture, drawn behind
  // the ship, which comes first.
  const auto rocks = std::count_if(world.picture.begin(), world.picture.end(),
                                   [](const Sprite& s) { return s.kind == Sprite::kRock; });
  EXPECT_EQ(1, rocks);
  EXPECT_EQ(Sprite::kShip, world.picture.front().kind);
  EXPECT_EQ(0, world.astros.Count());
}

TEST_F(WorldTest, AnEmptyFieldClearsTheLevelWithItsBonusAndABiggerWave) {
  struct Case {
    int level, wave;
    int want_wave, want_bonus;
    float ufo_scale, want_ufo_scale;
  };
  // Level 1 with a wave of 1 gives a wave of 2, a bonus of 500, and shrinks the saucer from 1.0 to
  // 0.9. Level 4 with a wave of 10 gives a bonus of 2000, but the wave stays at 10 and the 0.7
  // saucer stays 0.7.
  const Case cases[] = {
      {1, 1, 2, 500, 1.0f, 0.9f},
      {4, 10, 10, 2000, 0.7f, 0.7f},  // the wave and the saucer stop shrinking
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    world.player.level = c.level;
    world.player.score = 1000;
    world.wave_size = c.wave;
    world.ufo.scale = c.ufo_scale;
    // One step is enough, because SetUp left the field without rocks.
    Events frame;
    step(world, controls, frame);
    EXPECT_EQ(1, count(frame, Event::kLevelCleared));
    EXPECT_EQ(1000 + c.want_bonus, world.player.score);
    EXPECT_EQ(c.level + 1, world.player.level);
    EXPECT_EQ(c.want_wave, world.wave_size);
    EXPECT_EQ(c.want_wave, world.astros.Count());
    EXPECT_EQ("Bonus: " + std::to_string(c.want_bonus), world.bonus.text);
    EXPECT_FLOAT_EQ(c.want_ufo_scale, world.ufo.scale);
    for (const auto& a : world.astros) {
      EXPECT_EQ(1.0f, a->scale);
      // Every rock of the new wave starts full size at y -40.
      EXPECT_EQ(-40.0f, a->y);
    }
    // The bonus line shows from this frame and fades over the next ones.
    EXPECT_EQ(Sprite::kBonusText, world.picture.back().kind);
    EXPECT_LT(world.bonus.alpha, 1.0f);
  }
}

TEST_F(WorldTest, BeatingTheBestScoreSaysSoOncePerGame) {
  // With the best at 100, the small rock's 150 points raise it to 150 and give one kNewBest.
  // Setting the score to 400 later moves the best along without a second event.
  world.player.best_sc = 100;
  add_rock(319.0f, 60.0f, 0.4f);
  // This far rock keeps the field from emptying and clearing the level.
  add_rock(100.0f, 400.0f, 1.0f);
  controls.fires = 1;
  step_until([](const Events& e) { return count(e, Event::kRockHit) > 0; });
  EXPECT_EQ(150, world.player.best_sc);
  EXPECT_EQ(1, count(events, Event::kNewBest));
  world.player.score = 400;
  Events frame;
  step(world, controls, frame);
  EXPECT_EQ(400, world.player.best_sc);
  EXPECT_EQ(0, count(frame, Event::kNewBest));
}

TEST_F(WorldTest, TheSaucerComesWhenItsTimerRunsOutAndPaysForItsLevel) {
  // Keeps the field from emptying, so this step does not clear the level.
  add_rock(100.0f, 400.0f, 1.0f);
  world.ufo_timer = 3;
  const int frames =
      step_until([](const Events& e) { return count(e, Event::kSaucerAppears) > 0; }, 10);
  // A timer of 3 brings the saucer on the third frame. It is reset somewhere in 100..999 and the
  // saucer enters at one edge, x -20 or 660.
  EXPECT_EQ(3, frames);
  EXPECT_EQ(1, world.ufo_active);
  EXPECT_GE(world.ufo_timer, 100);
  EXPECT_LT(world.ufo_timer, 1000);
  EXPECT_TRUE(world.ufo.x == -20.0f || world.ufo.x == 660.0f);

  // Hit by the player's shot: the level's 200 points, and it is gone.
  world.player.level = 3;
  world.ufo.x = 300.0f;
  world.ufo.y = 100.0f;
  world.ufo.angle = 90.0f;
  world.ufo.shot_on = 1;
  // The saucer's own shot is parked far from the ship at 320,220, so the ship cannot be lost.
  world.ufo.shot_x = world.ufo.shot_y = 600.0f;
  auto shot = std::make_shared<shot_tag>();
  shot->x = 302.0f;
  shot->y = 100.0f;
  world.shots.AddLast(shot);
  events.clear();
  // A limit of 1 means the shot at 302,100 must hit the saucer at 300,100 on the first frame.
  step_until([](const Events& e) { return count(e, Event::kSaucerHit) > 0; }, 1);
  EXPECT_EQ(600, world.player.score);
  EXPECT_EQ(0, world.ufo_active);
  EXPECT_EQ(1, count(events, Event::kSaucerGone));
}

TEST_F(WorldTest, ACloakLasts200FramesAndKeepsTheShipSafe) {
  const auto rock = add_rock(320.0f, 220.0f, 1.0f);  // right on the ship
  // The first press starts the cloak at once; the second stays waiting in controls.cloaks.
  controls.cloaks = 2;                               // the second waits
  Events frame;
  step(world, controls, frame);
  EXPECT_EQ(1, count(frame, Event::kCloakOn));
  EXPECT_EQ(200, world.player.cloak_ctr);
  EXPECT_EQ(1, controls.cloaks);
  int ending = 0;
  // Steps 199 more frames, moving the rock back onto the ship after each one. kCloakEnding comes
  // on frame 199, with the counter at 1.
  for (int i = 1; i < 200; ++i) {
    frame.clear();
    step(world, controls, frame);
    rock->x = world.player.x;  // keep it on the ship
    rock->y = world.player.y;
    if (count(frame, Event::kCloakEnding) > 0) ending = i;
    ASSERT_FALSE(world.ship_lost) << "frame " << i;
  }
  EXPECT_EQ(199, ending);
  EXPECT_EQ(1, world.player.cloak_ctr);
  // The frame the cloak runs out the waiting press starts the next one.
  frame.clear();
  // On frame 200 the counter reaches 0 and the waiting press is not taken yet. The frame after
  // takes it and starts a new 200-frame cloak.
  step(world, controls, frame);
  EXPECT_EQ(0, world.player.cloak_ctr);
  frame.clear();
  step(world, controls, frame);
  EXPECT_EQ(200, world.player.cloak_ctr);
  EXPECT_EQ(0, controls.cloaks);
}

TEST_F(WorldTest, ALostShipPlaysOnWithoutItThenComesBackOrEndsTheGame) {
  // A small rock on the ship's start point loses the ship on the first step. Lives stay at 3;
  // next_ship is what counts one off.
  add_rock(320.0f, 220.0f, 0.4f);
  add_rock(100.0f, 400.0f, 1.0f);
  Events frame;
  step(world, controls, frame);
  EXPECT_EQ(1, count(frame, Event::kShipLost));
  EXPECT_TRUE(world.ship_lost);
  EXPECT_EQ(3, world.player.lives);

  // Nothing hits the ship while it is gone; the field goes on.
  world.astros.Clear();
  const auto rock = add_rock(320.0f, 220.0f, 1.0f);
  rock->speed = 1.0f;
  rock->angle = 180.0f;
  // Runs 250 frames without a ship. The rock, with speed 1 and angle 180, drifts away from y 220
  // and is not lost.
  for (int i = 0; i < 250; ++i) {
    frame.clear();
    step_without_ship(world, frame);
    EXPECT_EQ(0, count(frame, Event::kShipLost));
  }
  EXPECT_TRUE(world.astros.Contains(rock.get()));
  EXPECT_NE(220.0f, rock->y);

  struct Case {
    int lives;
    bool another;
  };
  // With 3 lives, next_ship returns true, leaves 2, moves the rock from y 300 to -14 and emits
  // kNewShip. With 1 life it returns false, leaves 0 and touches neither. Both cases put the ship
  // back at rest at 320,220.
  for (const Case c : {Case{3, true}, Case{1, false}}) {
    SCOPED_TRACE(c.lives);
    world.ship_lost = true;
    world.player.lives = c.lives;
    world.player.x = 10.0f;
    world.player.speed = 1.0f;
    rock->y = 300.0f;
    frame.clear();
    EXPECT_EQ(c.another, next_ship(world, frame));
    EXPECT_FALSE(world.ship_lost);
    EXPECT_EQ(c.lives - 1, world.player.lives);
    EXPECT_EQ(320.0f, world.player.x);
    EXPECT_EQ(220.0f, world.player.y);
    EXPECT_EQ(0.0f, world.player.speed);
    EXPECT_EQ(0.0f, world.player.rotation);
    EXPECT_EQ(c.another ? -14.0f : 300.0f, rock->y);
    EXPECT_EQ(c.another ? 1 : 0, count(frame, Event::kNewShip));
  }
}

TEST_F(WorldTest, PauseIsAskedOnceAndHidesASaucerOnTheField) {
  add_rock(100.0f, 400.0f, 1.0f);
  // The pause press is taken once in each case; kSaucerHidden appears only when a saucer is
  // active.
  for (int active : {0, 1}) {
    SCOPED_TRACE(active);
    world.ufo_active = active;
    world.ufo.x = 300.0f;
    world.ufo.y = 100.0f;
    world.ufo.angle = 90.0f;
    controls.pauses = 1;
    Events frame;
    step(world, controls, frame);
    EXPECT_EQ(1, count(frame, Event::kPauseAsked));
    EXPECT_EQ(active, count(frame, Event::kSaucerHidden));
    EXPECT_EQ(0, controls.pauses);
  }
}

}  // namespace
