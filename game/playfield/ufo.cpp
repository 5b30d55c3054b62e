/*
 * Moves the saucer across the field and ends it when it leaves, is shot or rams an uncloaked ship.
 * It keeps one saucer shot in flight. Both steps add their sprites to the picture and report
 * outcomes as events.
 */
#include "game/playfield/ufo.h"

#include "game/playfield/world.h"
#include "gfx/shape_overlap.h"
#include "platform/numeric.h"
#include "platform/random.h"

int ufo_tag::warp_in(World& w, Events& events) {
  // Below 2 starts at the left edge heading 90, rightwards; the rest start at the right edge
  // heading 270.
  if (TruncateToInt(RandomRange(4, 0)) < 2) {
    x = -20.0f;
    angle = 90.0f;
  } else {
    x = 660.0f;
    angle = 270.0f;
  }
  w.ufo_active = 1;
  y = static_cast<float>(RandomRange(100, 380));
  shot_on = 0;  // a shot left by the previous saucer vanishes
  events.push_back(Event::kSaucerAppears);
  return 0;
}

int ufo_tag::update(World& w, Events& events) {
  x = static_cast<float>(x + SinDeg(angle) * 2);
  y = static_cast<float>(y - CosDeg(angle) * 2);

  w.picture.push_back(
      {.kind = Sprite::kSaucer, .x = x, .y = y, .scale_x = scale - 0.1f, .scale_y = scale});

  // From 660 at 2 pixels a frame, x drops below -21 after about 341 frames.
  if (x < -21.0f || x > 661.0f) {
    w.ufo_active = 0;
    events.push_back(Event::kSaucerGone);
  }

  // The shot box is centred on (x, y), the image's top-left corner.
  const int32_t hw = TruncateToInt(w.shapes.ufo.width * scale / 2);
  const int32_t hh = TruncateToInt(w.shapes.ufo.height * scale / 2);
  player_tag& player = w.player;
  // Does not stop at the first hit: every shot inside the box this frame is removed and scores
  // level * 200.
  for (const auto& s : w.shots) {
    if (!(x - hw < s->x && s->x < x + hw && y - hh < s->y && s->y < y + hh)) continue;
    w.shots.Remove(s.get());
    events.push_back(Event::kSaucerHit);
    w.ufo_active = 0;
    events.push_back(Event::kSaucerGone);
    player.score += player.level * 200;
    particle_tag::create_new(w.particles, 4, x, y);
  }

  // Pixel overlap of both shapes, skipped once the ship is lost or while it is cloaked; the
  // fragments burst at the saucer.
  if (!w.ship_lost && player.cloak_ctr == 0 &&
      ShapesOverlap(&w.shapes.ship, TruncateToInt(player.x), TruncateToInt(player.y), 0,
                    player.rotation, 0.9f, 0.7f, &w.shapes.ufo, TruncateToInt(x), TruncateToInt(y),
                    0, 0.0f, scale, scale) != 0) {
    w.ufo_active = 0;
    events.push_back(Event::kShipLost);
    particle_tag::create_new(w.particles, 8, x, y);
    w.ship_lost = true;
    events.push_back(Event::kSaucerGone);
  }

  // Also after the saucer was ended above: it may leave one last shot behind.
  if (shot_on == 0) {
    // A new shot comes only when none is in flight, at a heading cast once and then kept.
    shot_on = 1;
    shot_x = x;
    shot_y = y;
    shot_ang = TruncateToInt(RandomRange(359, 0));
  }
  return 0;
}

int ufo_tag::shot_update(World& w, Events& events) {
  shot_x = static_cast<float>(shot_x + SinDeg(shot_ang) * 6);
  shot_y = static_cast<float>(shot_y - CosDeg(shot_ang) * 6);

  w.picture.push_back({.kind = Sprite::kSaucerShot, .x = shot_x, .y = shot_y});

  const player_tag& player = w.player;
  if (!w.ship_lost && player.cloak_ctr == 0) {
    const int32_t hw = TruncateToInt(w.shapes.ship.width * 0.9f / 2);
    const int32_t hh = TruncateToInt(w.shapes.ship.height * 0.7f / 2);
    if (player.x - hw < shot_x && shot_x < player.x + hw && player.y - hh < shot_y &&
        shot_y < player.y + hh) {
      // The saucer itself flies on, loop sound and all.
      shot_on = 0;
      w.ship_lost = true;
      events.push_back(Event::kShipLost);
      particle_tag::create_new(w.particles, 8, player.x, player.y);
    }
  }

  // Checked after the hit test, so a shot can still hit the ship on the frame it leaves the
  // screen.
  if (shot_x < 0.0f || shot_x > 640.0f) shot_on = 0;
  if (shot_y < 0.0f || shot_y > 480.0f) shot_on = 0;
  return 0;
}
