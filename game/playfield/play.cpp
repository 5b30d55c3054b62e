/*
 * Runs one playing frame over global state: ship input and motion, then asteroids, shots and
 * fragments, the saucer's schedule or step, and, when no asteroid was seen, the level clear and
 * its zooming bonus line.
 */
#include "game/playfield/play.h"

#include "game/playfield/astro.h"
#include "game/playfield/particle.h"
#include "game/playfield/player.h"
#include "game/playfield/shot.h"
#include "game/playfield/ufo.h"
#include "game/shell/audio_cues.h"
#include "game/shell/globals.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "platform/numeric.h"
#include "platform/random.h"

int32_t astro_seen = 0;
int32_t wave_size = 0;
int32_t ufo_timer = 0;
std::string bonus_text;

void clear_playfield() {
  shot_tag::erase_all();
  astro_tag::erase_all();
  particle_tag::erase_all();
}

namespace {

void level_cleared() {
  wave_size += 1;
  if (wave_size > 10) wave_size = 10;
  play_sfx(snd_stage);
  // Paid for the level just cleared, before it increments: clearing level 3 gives 1500 and moves
  // to level 4.
  player.score += player.level * 500;
  bonus_text = "Bonus: " + IntToString(player.level * 500);
  text_fx_alpha = 1.0f;
  text_fx_sep = 2;
  player.level += 1;
  text_fx_scale = 2.0f;
  // Float steps from 1.0 land just below 0.7 on the third; pin it there.
  ufo.scale -= 0.1f;
  if (ufo.scale < 0.7f) ufo.scale = 0.7f;
  astro_tag::create_new(0, wave_size, 0.0f, 0.0f, 1.0f, 0.4f);
}

void zooming_text() {
  SetBlend(BLEND_ALPHA);
  SetAlpha(text_fx_alpha);
  SetDrawScale(text_fx_scale, text_fx_scale);
  SetColor(250, 250, 60);
  const int w = MeasureTextWidth(bonus_text);
  const int h = FontLineHeight(bonus_text);
  stereo.t3d(bonus_text, 320.0f - static_cast<float>(w) * text_fx_scale / 2.0f,
             220.0f - static_cast<float>(h) * text_fx_scale / 2.0f, static_cast<float>(text_fx_sep),
             0);
  // From scale 2 and alpha 1 the line grows 0.02 and fades 0.004 a frame, so it stops drawing
  // after about 250 frames.
  text_fx_scale += 0.02f;
  text_fx_alpha -= 0.004f;
  // Separation follows the scale: 2.02 gives 4.
  text_fx_sep = TruncateToInt(text_fx_scale * 2);
  SetDrawScale(1.0f, 1.0f);
  SetAlpha(1.0f);
}

}  // namespace

void play_frame() {
  astro_seen = 0;
  player.get_inputs();
  player.update();

  // Update order is drawing order. Asteroids run every collision they take
  // part in, so they go before the shots they test.
  for (const auto& a : astro_list) a->update();
  for (const auto& s : shot_list) s->update();
  for (const auto& p : particle_list) p->update();

  // The countdown set at each warp-in counts only frames with no saucer out.
  if (ufo_active == 0) {
    ufo_timer -= 1;
    if (ufo_timer <= 0) {
      ufo.warp_in();
      ufo_timer = TruncateToInt(RandomRange(100, 1000));
    }
  } else {
    ufo.update();
  }
  // A saucer's last shot keeps flying after the saucer has gone.
  if (ufo.shot_on != 0) ufo.shot_update();

  if (astro_seen == 0) level_cleared();
  if (text_fx_alpha > 0.0f) zooming_text();

  if (player.score > player.best_sc) {
    // The sound plays only while new_bs is still 0, so it sounds once however many frames the
    // score stays ahead; best_sc keeps following the score.
    if (player.new_bs == 0) {
      player.new_bs = 1;
      play_sfx(snd_bonus);
    }
    player.best_sc = player.score;
  }
}
