/*
 * Spawns bursts of fragments at a point and steps each one a frame: it moves, adds its sprite,
 * leaves the list once off screen or out of its scale range, then ages.
 */
#include "game/playfield/particle.h"

#include <memory>

#include "game/playfield/world.h"
#include "platform/numeric.h"
#include "platform/random.h"

int particle_tag::create_new(TList<particle_tag>& list, int count, float x, float y) {
  for (int i = 0; i < count; ++i) {
    auto p = std::make_shared<particle_tag>();
    p->x = x;
    p->y = y;
    p->speed = static_cast<float>(RandomRange(0.1, 4));
    p->angle = static_cast<float>(RandomRange(359, 0));
    p->rotation = TruncateToInt(RandomRange(359, 0));
    p->scale = 0.8f;
    // A third grow towards the viewer, a third keep their depth, a third
    // shrink away from it.
    switch (TruncateToInt(RandomRange(3, 0))) {
      case 0:
        p->ostp = 0.04f;
        p->sc_stp = 0.01f;
        break;
      case 1:
        p->ostp = 0.0f;
        p->sc_stp = 0.0f;
        break;
      default:
        p->ostp = -0.04f;
        p->sc_stp = -0.01f;
        break;
    }
    list.AddLast(std::move(p));
  }
  return 0;
}

int particle_tag::update(World& w) {
  // Angle 0 moves straight up: x grows with the sine, y shrinks with the cosine.
  x = static_cast<float>(x + SinDeg(angle) * speed);
  y = static_cast<float>(y - CosDeg(angle) * speed);

  // Added before the culling, so a fragment's last, off-screen position is still pictured.
  w.picture.push_back({.kind = Sprite::kFragment,
                       .x = x,
                       .y = y,
                       .rotation = static_cast<float>(rotation),
                       .scale_x = scale,
                       .scale_y = scale,
                       .sep = offs});

  // Fragments do not wrap. Asking twice to remove one is harmless.
  if (x < 0.0f || x > 640.0f) w.particles.Remove(this);
  if (y < 0.0f || y > 480.0f) w.particles.Remove(this);
  // Tested before this frame's growth: from 0.8, a fragment growing 0.01 a frame passes 3.0 after
  // about 220 frames and is removed the frame after.
  if (scale > 3.0f || scale < 0.1f) w.particles.Remove(this);

  offs += ostp;
  rotation += 6;
  scale += sc_stp;
  return 0;
}
