#pragma once
// Explosion fragments, drawn in stereo so bursts have depth.

#include <cstdint>

#include "game/playfield/tlist.h"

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

  static int create_new(int count, float x, float y);
  static int erase_all();
  // Moves, draws, culls and ages this fragment; may remove it.
  int update();
};

extern TList<particle_tag> particle_list;
