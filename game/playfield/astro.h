#pragma once
// Asteroids: the targets. Each one's update also runs every collision it takes
// part in (player shots, saucer shot, ship, saucer).

#include <cstdint>

#include "game/playfield/events.h"
#include "game/playfield/tlist.h"

struct World;

struct astro_tag {
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;  // heading of travel; may be negative
  float scale = 0.0f;  // exactly 1.0f, 0.7f or 0.4f: the size class
  float speed = 0.0f;
  int32_t rotation = 0;  // spin, whole degrees

  // Appends `count` asteroids. place == 0: above the top edge at random x
  // (x, y ignored); otherwise all at (x, y). Returns 0.
  static int create_new(TList<astro_tag>& list, int place, int count, float x, float y, float scale,
                        float speed);
  // After a lost life: every asteroid back to y = -14 with a new heading.
  static int reset_all(TList<astro_tag>& list);
  // Move, spin, count, show, wrap and collide. May remove itself.
  int update(World& world, Events& events);
};
