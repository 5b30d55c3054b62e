#include "game/shell/sequences.h"

#include "game/playfield/astro.h"
#include "game/playfield/particle.h"
#include "game/playfield/player.h"
#include "game/playfield/shot.h"
#include "game/playfield/ufo.h"
#include "game/shell/audio_cues.h"
#include "game/shell/backdrop.h"
#include "game/shell/frame.h"
#include "game/shell/globals.h"
#include "game/shell/hud.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "platform/input.h"
#include "platform/numeric.h"

namespace {

constexpr int kDeathFrames = 250;

void finish_frame() {
  draw_hud();
  draw_scanlines(kSequenceScanLevel);
  present_frame();
  wait_while_suspended();
}

}  // namespace

void death_sequence() {
  for (int frame = 0; frame < kDeathFrames; ++frame) {
    draw_backdrop(0, kSequenceScanLevel);
    for (const auto& astro : astro_list) astro->update();
    for (const auto& shot : shot_list) shot->update();
    for (const auto& particle : particle_list) particle->update();
    if (ufo_active) ufo.update();
    if (ufo.shot_on) ufo.shot_update();
    finish_frame();
  }
  GameState = kStatePlaying;
  player_tag::reset(0);
  player.lives -= 1;
  if (player.lives < 1) {
    GameState = kStateGameOver;
    return;
  }
  astro_tag::reset_all();
  play_sfx(snd_stage);
  ClearKeyState();
  ClearMouseState();
}

void game_over() {
  text_fx_scale = 2.0f;
  text_fx_alpha = 1.0f;
  text_fx_sep = 2;
  if (ufo_active) {
    ufo_active = 0;
    effects_channel->Stop();
  }
  do {
    draw_backdrop(0, kSequenceScanLevel);
    SetDrawScale(text_fx_scale, text_fx_scale);
    SetBlend(3);
    SetAlpha(text_fx_alpha);
    SetColor(250, 250, 60);
    const float y = 220 - FontLineHeight("Game Over") * text_fx_scale / 2;
    const float x = 320 - MeasureTextWidth("Game Over") * text_fx_scale / 2;
    stereo.t3d("Game Over", x, y, static_cast<float>(text_fx_sep), 0);
    text_fx_scale += 0.02f;
    text_fx_alpha -= 0.004f;
    text_fx_sep = TruncateToInt(text_fx_scale * 2);
    SetDrawScale(1, 1);
    SetAlpha(1);
    finish_frame();
  } while (text_fx_alpha > 0);

  GameState = kStateMenu;
  music_channel->Stop();
  play_music(1);
  MoveMouse(310, 220);
  ClearKeyState();
  ClearMouseState();
}
