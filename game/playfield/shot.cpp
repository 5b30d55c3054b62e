#include "game/playfield/shot.h"

#include <memory>

#include "game/playfield/world.h"
#include "platform/numeric.h"

int shot_tag::create_new(TList<shot_tag>& list, float x, float y, float angle) {
  auto shot = std::make_shared<shot_tag>();
  // The 3x3 dot is drawn from its top-left corner; this centres it on (x, y).
  shot->x = x - 1.0f;
  shot->y = y - 1.0f;
  shot->angle = angle;
  list.AddLast(std::move(shot));
  return 0;
}

int shot_tag::update(World& w) {
  x = static_cast<float>(x + SinDeg(angle) * 4);
  y = static_cast<float>(y - CosDeg(angle) * 4);

  w.picture.push_back({.kind = Sprite::kShot, .x = x, .y = y});

  // Exactly on the edge is still on screen; the overshoot is dropped.
  if (x < 0.0f) {
    x = 640.0f;
  } else if (x > 640.0f) {
    x = 0.0f;
  }
  if (y < 0.0f) {
    y = 480.0f;
  } else if (y > 480.0f) {
    y = 0.0f;
  }

  distance += 1;
  if (distance > 110) w.shots.Remove(this);
  return 0;
}
