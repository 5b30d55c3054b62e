#pragma once
// What a frame of the field shows, in drawing order, as the rules left it:
// each object is drawn where it stood at its turn in the frame, before it
// wrapped, aged or was destroyed later in the same frame.

#include <cstdint>
#include <vector>

struct Sprite {
  enum Kind : uint8_t {
    kFlame,
    kShip,
    kRock,
    kShot,
    kFragment,
    kSaucer,
    kSaucerShot,
    kBonusText,
  };
  Kind kind = kShot;
  bool dim = false;  // the cloaked ship and its flame
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;  // degrees
  float scale_x = 1.0f;
  float scale_y = 1.0f;
  float sep = 0.0f;    // stereo separation of fragments and text
  float alpha = 1.0f;  // text
};

using Picture = std::vector<Sprite>;
