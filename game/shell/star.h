#pragma once
// The fixed star field between the background picture and the planet: 75
// stars in three sizes, each size at its own stereo depth.

#include "game/playfield/tlist.h"

struct star_tag {
  float x = 0.0f;  // top-left corner of the star image
  float y = 0.0f;
  int size = 0;  // 2 far, 4 middle, 6 near

  // Makes the 75 stars (25 of each size, far first) and appends them to
  // star_list. Draws two random numbers per star: x, then y.
  static int create_all();
  // Draws the star in the colour the caller set; leaves the scale at 1 x 1.
  int update();
};

extern TList<star_tag> star_list;
