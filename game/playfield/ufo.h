#pragma once
// The enemy saucer. One object, reused for every crossing; the world's
// ufo_active says whether it is on the field.

#include <cstdint>

#include "game/playfield/events.h"

struct World;

struct ufo_tag {
  float x = 0.0f;  // top-left of the drawn image, and centre of the shot hit box
  float y = 0.0f;
  float scale = 0.0f;  // 1.0 at a new game, 0.1 less per level, never below 0.7
  float angle = 0.0f;  // 90 or 270
  int32_t shot_on = 0;
  float shot_x = 0.0f;
  float shot_y = 0.0f;
  int32_t shot_ang = 0;

  // Puts the saucer at the left or right edge.
  int warp_in(World& world, Events& events);
  // Move, show, leave, shot hits, ship collision, fire. While ufo_active.
  int update(World& world, Events& events);
  // The saucer's shot, while shot_on, whether or not the saucer is still there.
  int shot_update(World& world, Events& events);
};
