#include "game/playfield/ufo.h"

#include "game/playfield/particle.h"
#include "game/playfield/player.h"
#include "game/playfield/shot.h"
#include "game/shell/assets.h"
#include "game/shell/audio_cues.h"
#include "game/shell/globals.h"
#include "gfx/draw2d.h"
#include "gfx/image.h"
#include "gfx/overlap.h"
#include "platform/numeric.h"
#include "platform/random.h"

ufo_tag ufo;

namespace {

void stop_loop() {
  if (effects_channel) effects_channel->Stop();
}

}  // namespace

int ufo_tag::warp_in() {
  if (TruncateToInt(RandomRange(4, 0)) < 2) {
    x = -20.0f;
    angle = 90.0f;
  } else {
    x = 660.0f;
    angle = 270.0f;
  }
  ufo_active = 1;
  y = static_cast<float>(RandomRange(100, 380));
  shot_on = 0;  // a shot left by the previous saucer vanishes
  start_ufo_loop();
  return 0;
}

int ufo_tag::update() {
  x = static_cast<float>(x + SinDeg(angle) * 2);
  y = static_cast<float>(y - CosDeg(angle) * 2);

  SetDrawScale(scale - 0.1f, scale);
  SetBlend(BLEND_MASK);
  SetColor(255, 255, 255);
  DrawImageFrame(img_ufo, x, y, 0);
  SetDrawScale(1.0f, 1.0f);

  if (x < -21.0f || x > 661.0f) {
    ufo_active = 0;
    stop_loop();
  }

  // The shot box is centred on (x, y), the image's top-left corner.
  const int32_t hw = TruncateToInt(ImageWidth(img_ufo) * scale / 2);
  const int32_t hh = TruncateToInt(ImageHeight(img_ufo) * scale / 2);
  for (const auto& s : shot_list) {
    if (!(x - hw < s->x && s->x < x + hw && y - hh < s->y && s->y < y + hh)) continue;
    shot_list.Remove(s.get());
    play_sfx(snd_astrohit);
    ufo_active = 0;
    stop_loop();
    player.score += player.level * 200;
    particle_tag::create_new(4, x, y);
  }

  if (GameState != kStateDeath && player.cloak_ctr == 0 &&
      ImagesOverlap(img_ship, TruncateToInt(player.x), TruncateToInt(player.y), 0, player.rotation,
                    0.9f, 0.7f, img_ufo, TruncateToInt(x), TruncateToInt(y), 0, 0.0f, scale,
                    scale) != 0) {
    ufo_active = 0;
    play_sfx(snd_astrohit);
    particle_tag::create_new(8, x, y);
    GameState = kStateDeath;
    stop_loop();
  }

  // Also after the saucer was ended above: it may leave one last shot behind.
  if (shot_on == 0) {
    shot_on = 1;
    shot_x = x;
    shot_y = y;
    shot_ang = TruncateToInt(RandomRange(359, 0));
  }
  return 0;
}

int ufo_tag::shot_update() {
  shot_x = static_cast<float>(shot_x + SinDeg(shot_ang) * 6);
  shot_y = static_cast<float>(shot_y - CosDeg(shot_ang) * 6);

  SetBlend(BLEND_ALPHA);
  SetAlpha(0.6f);
  SetColor(60, 250, 60);
  DrawOval(shot_x + 2.0f, shot_y, 3.0f, 3.0f);
  SetColor(250, 60, 60);
  DrawOval(shot_x - 2.0f, shot_y, 3.0f, 3.0f);
  SetAlpha(1.0f);
  SetBlend(BLEND_MASK);
  SetColor(255, 255, 255);
  DrawOval(shot_x, shot_y, 3.0f, 3.0f);

  if (GameState != kStateDeath && player.cloak_ctr == 0) {
    const int32_t hw = TruncateToInt(ImageWidth(img_ship) * 0.9f / 2);
    const int32_t hh = TruncateToInt(ImageHeight(img_ship) * 0.7f / 2);
    if (player.x - hw < shot_x && shot_x < player.x + hw && player.y - hh < shot_y &&
        shot_y < player.y + hh) {
      // The saucer itself flies on, loop sound and all.
      shot_on = 0;
      GameState = kStateDeath;
      play_sfx(snd_astrohit);
      particle_tag::create_new(8, player.x, player.y);
    }
  }

  if (shot_x < 0.0f || shot_x > 640.0f) shot_on = 0;
  if (shot_y < 0.0f || shot_y > 480.0f) shot_on = 0;
  return 0;
}
