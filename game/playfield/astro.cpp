#include "game/playfield/astro.h"

#include <memory>

#include "game/playfield/particle.h"
#include "game/playfield/play.h"
#include "game/playfield/player.h"
#include "game/playfield/shot.h"
#include "game/playfield/ufo.h"
#include "game/shell/assets.h"
#include "game/shell/audio_cues.h"
#include "game/shell/globals.h"
#include "gfx/draw2d.h"
#include "gfx/image.h"
#include "gfx/overlap.h"
#include "platform/numeric.h"
#include "platform/random.h"

TList<astro_tag> astro_list;

namespace {

// Either half of the circle except a 30 degree cone straight up or down.
float random_heading() {
  if (TruncateToInt(RandomRange(4, 0)) < 2) return static_cast<float>(RandomRange(15, 285));
  return static_cast<float>(RandomRange(-15, -285));
}

// Fragments and children of a destroyed asteroid, by size class.
void burst(const astro_tag& a) {
  if (a.scale == 0.4f) {
    particle_tag::create_new(4, a.x, a.y);
  } else if (a.scale == 0.7f) {
    particle_tag::create_new(5, a.x, a.y);
    astro_tag::create_new(1, 3, a.x, a.y, 0.4f, 1.5f);
  } else if (a.scale == 1.0f) {
    particle_tag::create_new(6, a.x, a.y);
    astro_tag::create_new(1, 2, a.x, a.y, 0.7f, 1.0f);
  }
}

// Points a player's shot earns. Large pays as much as small.
int32_t points(float scale) {
  if (scale == 0.7f) return 100;
  if (scale == 0.4f || scale == 1.0f) return 150;
  return 0;
}

bool inside(float px, float py, float cx, float cy, int32_t hw, int32_t hh) {
  return cx - hw < px && px < cx + hw && cy - hh < py && py < cy + hh;
}

}  // namespace

int astro_tag::create_new(int place, int count, float x, float y, float scale, float speed) {
  for (int i = 0; i < count; ++i) {
    auto a = std::make_shared<astro_tag>();
    // Drawn whether or not they are used, so the sequence stays the same.
    const float t = static_cast<float>(RandomRange(360, 0));
    const int32_t r = TruncateToInt(RandomRange(300, 0));
    a->scale = scale;
    a->speed = speed;
    a->angle = random_heading();
    a->rotation = TruncateToInt(RandomRange(359, 0));
    if (place != 0) {
      a->x = x;
      a->y = y;
    } else {
      a->x = static_cast<float>(320 + SinDeg(t) * r);
      a->y = -40.0f;
    }
    astro_list.AddLast(std::move(a));
  }
  return 0;
}

int astro_tag::reset_all() {
  for (const auto& a : astro_list) {
    a->angle = random_heading();
    a->y = -14.0f;
  }
  return 0;
}

int astro_tag::erase_all() {
  astro_list.Clear();
  return 0;
}

int astro_tag::update() {
  x = static_cast<float>(x + SinDeg(angle) * speed);
  y = static_cast<float>(y - CosDeg(angle) * speed);
  rotation += 1;
  astro_seen += 1;

  SetTransform(static_cast<float>(rotation), scale, scale);
  SetBlend(BLEND_MASK);
  SetColor(255, 255, 255);
  DrawImageFrame(img_asteroid, x, y, 0);
  SetTransform(0.0f, 1.0f, 1.0f);

  if (x < -40.0f) {
    x = 680.0f;
  } else if (x > 680.0f) {
    x = -40.0f;
  }
  if (y < -40.0f) {
    y = 520.0f;
  } else if (y > 520.0f) {
    y = -40.0f;
  }

  const int32_t hw = TruncateToInt(ImageWidth(img_asteroid) * scale / 2);
  const int32_t hh = TruncateToInt(ImageHeight(img_asteroid) * scale / 2);

  // Every shot inside the box counts, even after the first has destroyed
  // this asteroid; removing it again finds nothing.
  for (const auto& s : shot_list) {
    if (!inside(s->x, s->y, x, y, hw, hh)) continue;
    shot_list.Remove(s.get());
    play_sfx(snd_astrohit);
    player.score += points(scale);
    burst(*this);
    astro_list.Remove(this);
  }

  if (ufo.shot_on != 0 && inside(ufo.shot_x, ufo.shot_y, x, y, hw, hh)) {
    ufo.shot_on = 0;
    play_sfx(snd_astrohit);
    burst(*this);
    astro_list.Remove(this);
  }

  if (GameState != kStateDeath && player.cloak_ctr == 0 &&
      ImagesOverlap(img_ship, TruncateToInt(player.x), TruncateToInt(player.y), 0, player.rotation,
                    0.9f, 0.7f, img_asteroid, TruncateToInt(x), TruncateToInt(y), 0,
                    static_cast<float>(rotation), scale, scale) != 0) {
    play_sfx(snd_astrohit);
    particle_tag::create_new(4, x, y);
    burst(*this);
    GameState = kStateDeath;
    astro_list.Remove(this);
    if (ufo_active != 0) {
      // The saucer goes with the ship, silently.
      ufo_active = 0;
      if (effects_channel) effects_channel->Stop();
    }
  }

  if (ufo_active != 0 &&
      ImagesOverlap(img_asteroid, TruncateToInt(x), TruncateToInt(y), 0,
                    static_cast<float>(rotation), scale, scale, img_ufo, TruncateToInt(ufo.x),
                    TruncateToInt(ufo.y), 0, 0.0f, ufo.scale, ufo.scale) != 0) {
    play_sfx(snd_astrohit);
    particle_tag::create_new(4, x, y);
    burst(*this);
    ufo_active = 0;
    astro_list.Remove(this);
    if (effects_channel) effects_channel->Stop();
  }
  return 0;
}
