/*
 * Moves each asteroid and settles every collision it takes part in, adding its sprite to the
 * world's picture and what happened to the frame's events. create_new makes asteroids with a fixed
 * order of random draws, and burst splits a destroyed one by calling create_new at its spot with
 * the next smaller size class. update moves and wraps first, then tests player shots, the saucer's
 * shot, the ship and the saucer, in that order; each hit bursts the asteroid and removes it from
 * w.astros. Size classes are matched by exact float equality, so any other scale bursts into
 * nothing and scores 0.
 */
#include "game/playfield/astro.h"

#include <memory>

#include "game/playfield/world.h"
#include "gfx/shape_overlap.h"
#include "platform/numeric.h"
#include "platform/random.h"

namespace {

// Either half of the circle except a 30 degree cone straight up or down.
float random_heading() {
  // 0 degrees moves straight up the screen and 90 to the right, because update adds sin to x and
  // subtracts cos from y.
  if (TruncateToInt(RandomRange(4, 0)) < 2) return static_cast<float>(RandomRange(15, 285));
  return static_cast<float>(RandomRange(-15, -285));
}

// Fragments and children of a destroyed asteroid, by size class.
void burst(World& w, const astro_tag& a) {
  // A large rock leaves two medium ones at speed 1.0, a medium one three small ones at 1.5, a
  // small one only fragments; place 1 starts the children at the parent's spot.
  if (a.scale == 0.4f) {
    particle_tag::create_new(w.particles, 4, a.x, a.y);
  } else if (a.scale == 0.7f) {
    particle_tag::create_new(w.particles, 5, a.x, a.y);
    astro_tag::create_new(w.astros, 1, 3, a.x, a.y, 0.4f, 1.5f);
  } else if (a.scale == 1.0f) {
    particle_tag::create_new(w.particles, 6, a.x, a.y);
    astro_tag::create_new(w.astros, 1, 2, a.x, a.y, 0.7f, 1.0f);
  }
}

// Points a player's shot earns. Large pays as much as small.
int32_t points(float scale) {
  if (scale == 0.7f) return 100;
  if (scale == 0.4f || scale == 1.0f) return 150;
  return 0;
}

bool inside(float px, float py, float cx, float cy, int32_t hw, int32_t hh) {
  // Open box: with cx 100 and hw 20, only x strictly between 80 and 120 hits, so 80 or 120 misses.
  return cx - hw < px && px < cx + hw && cy - hh < py && py < cy + hh;
}

}  // namespace

int astro_tag::create_new(TList<astro_tag>& list, int place, int count, float x, float y,
                          float scale, float speed) {
  for (int i = 0; i < count; ++i) {
    auto a = std::make_shared<astro_tag>();
    // Drawn whether or not they are used, so the sequence stays the same.
    const float t = static_cast<float>(RandomRange(360, 0));
    const int32_t r = TruncateToInt(RandomRange(300, 0));
    a->scale = scale;
    a->speed = speed;
    a->angle = random_heading();
    a->rotation = TruncateToInt(RandomRange(359, 0));
    if (place != 0) {
      a->x = x;
      a->y = y;
    } else {
      // Centred on x 320 and spread by sin(t) times r; y -40 is the line the bottom wrap also
      // sends asteroids to.
      a->x = static_cast<float>(320 + SinDeg(t) * r);
      a->y = -40.0f;
    }
    list.AddLast(std::move(a));
  }
  return 0;
}

int astro_tag::reset_all(TList<astro_tag>& list) {
  for (const auto& a : list) {
    a->angle = random_heading();
    // Only y and heading change; x, speed, scale and spin carry over.
    a->y = -14.0f;
  }
  return 0;
}

int astro_tag::update(World& w, Events& events) {
  x = static_cast<float>(x + SinDeg(angle) * speed);
  y = static_cast<float>(y - CosDeg(angle) * speed);
  rotation += 1;
  w.astro_seen += 1;

  // The sprite is pushed before the wrap, so the frame that crosses an edge is drawn just beyond
  // it.
  w.picture.push_back({.kind = Sprite::kRock,
                       .x = x,
                       .y = y,
                       .rotation = static_cast<float>(rotation),
                       .scale_x = scale,
                       .scale_y = scale});

  // x wraps between -40 and 680, y between -40 and 520; passing one end puts the asteroid at the
  // other.
  if (x < -40.0f) {
    x = 680.0f;
  } else if (x > 680.0f) {
    x = -40.0f;
  }
  if (y < -40.0f) {
    y = 520.0f;
  } else if (y > 520.0f) {
    y = -40.0f;
  }

  // Half-sizes are truncated: a shape 50 wide at scale 0.7 gives 17.5, so 17.
  const int32_t hw = TruncateToInt(w.shapes.asteroid.width * scale / 2);
  const int32_t hh = TruncateToInt(w.shapes.asteroid.height * scale / 2);

  // Every shot inside the box counts, even after the first has destroyed
  // this asteroid; removing it again finds nothing.
  for (const auto& s : w.shots) {
    if (!inside(s->x, s->y, x, y, hw, hh)) continue;
    w.shots.Remove(s.get());
    events.push_back(Event::kRockHit);
    w.player.score += points(scale);
    burst(w, *this);
    w.astros.Remove(this);
  }

  ufo_tag& ufo = w.ufo;
  // The saucer's shot scores nothing; clearing shot_on keeps asteroids updated after this one from
  // taking it too.
  if (ufo.shot_on != 0 && inside(ufo.shot_x, ufo.shot_y, x, y, hw, hh)) {
    ufo.shot_on = 0;
    events.push_back(Event::kRockHit);
    burst(w, *this);
    w.astros.Remove(this);
  }

  const player_tag& player = w.player;
  // A cloaked ship, or one already lost this frame, passes through; a hit adds four fragments
  // besides the burst's own.
  if (!w.ship_lost && player.cloak_ctr == 0 &&
      ShapesOverlap(&w.shapes.ship, TruncateToInt(player.x), TruncateToInt(player.y), 0,
                    player.rotation, 0.9f, 0.7f, &w.shapes.asteroid, TruncateToInt(x),
                    TruncateToInt(y), 0, static_cast<float>(rotation), scale, scale) != 0) {
    events.push_back(Event::kShipLost);
    particle_tag::create_new(w.particles, 4, x, y);
    burst(w, *this);
    w.ship_lost = true;
    w.astros.Remove(this);
    if (w.ufo_active != 0) {
      // The saucer goes with the ship, silently.
      w.ufo_active = 0;
      events.push_back(Event::kSaucerGone);
    }
  }

  // If the ship collision above took the saucer away, ufo_active is 0 and this test is skipped.
  if (w.ufo_active != 0 &&
      ShapesOverlap(&w.shapes.asteroid, TruncateToInt(x), TruncateToInt(y), 0,
                    static_cast<float>(rotation), scale, scale, &w.shapes.ufo, TruncateToInt(ufo.x),
                    TruncateToInt(ufo.y), 0, 0.0f, ufo.scale, ufo.scale) != 0) {
    events.push_back(Event::kSaucerCrash);
    particle_tag::create_new(w.particles, 4, x, y);
    burst(w, *this);
    w.ufo_active = 0;
    w.astros.Remove(this);
    events.push_back(Event::kSaucerGone);
  }
  return 0;
}
