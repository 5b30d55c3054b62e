#pragma once
// Explosion fragments, shown in stereo so bursts have depth.

#include <cstdint>

#include "game/playfield/tlist.h"

struct World;

struct particle_tag {
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;
  float scale = 0.0f;
  float sc_stp = 0.0f;  // scale change per frame
  float speed = 0.0f;
  int32_t rotation = 0;
  float offs = 0.0f;  // stereo separation
  float ostp = 0.0f;  // separation change per frame

  static int create_new(TList<particle_tag>& list, int count, float x, float y);
  // Moves, shows, culls and ages this fragment; may remove it.
  int update(World& world);
};
