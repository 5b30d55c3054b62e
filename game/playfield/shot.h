#pragma once
// The player's bullets.

#include <cstdint>

#include "game/playfield/tlist.h"

struct World;

struct shot_tag {
  float x = 0.0f;  // the dot's top-left corner and the point tested for hits
  float y = 0.0f;
  float angle = 0.0f;
  int32_t distance = 0;  // updates so far

  // Appends a shot whose 3x3 dot is centred on (x, y). Returns 0.
  static int create_new(TList<shot_tag>& list, float x, float y, float angle);
  // Moves, shows, wraps and ages this shot; may remove it from the world's shots.
  int update(World& world);
};
