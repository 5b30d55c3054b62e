/*
 * Runs the death and game-over sequences one frame per call from the main loop. During a death the
 * field steps on without the ship until kDeathFrames frames have been shown; end_death then brings
 * the next ship, or switches GameState to game over. The game-over sequence reuses the world's
 * bonus line as a growing, fading caption, and end_game_over returns to the menu. Every frame ends
 * the same way, through finish_frame.
 */
#include "game/shell/sequences.h"

#include "game/shell/audio_cues.h"
#include "game/shell/backdrop.h"
#include "game/shell/frame.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/hud.h"
#include "game/shell/player_input.h"
#include "game/shell/world_draw.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "platform/input.h"
#include "platform/numeric.h"

namespace {

// The HUD and scan lines go over the field before the frame is presented; the wait while suspended
// comes only after the frame is out.
void finish_frame() {
  draw_hud();
  draw_scanlines(kSequenceScanLevel);
  present_frame();
  wait_while_suspended();
}

}  // namespace

bool death_goes_on(const DeathSequence& death) {
  return death.frames < kDeathFrames;
}

void death_frame(DeathSequence& death) {
  draw_backdrop(0);
  Events events;
  // Events raised by the step are collected here and passed on by take_events only after the field
  // has been drawn.
  step_without_ship(game_world, events);
  draw(game_world);
  take_events(events);
  finish_frame();
  // Counted after presenting, so death_goes_on holds for frames 0 to 249 and exactly kDeathFrames
  // frames are shown.
  ++death.frames;
}

void end_death() {
  // Set before next_ship so that it is overwritten when no ship is left; in that case the events
  // of that call are not taken.
  GameState = kStatePlaying;
  Events events;
  if (!next_ship(game_world, events)) {
    GameState = kStateGameOver;
    return;
  }
  take_events(events);
  // Keys and mouse are cleared so that input held during the sequence does not reach the new ship.
  frame_input().clear_keys();
  frame_input().clear_mouse();
}

void begin_game_over() {
  // Grows and fades as the bonus line does; a bonus line still showing when
  // the last ship went is gone with it.
  BonusText& text = game_world.bonus;
  text.scale = 2.0f;
  text.alpha = 1.0f;
  text.sep = 2;
  if (game_world.ufo_active) {
    game_world.ufo_active = 0;
    game_sounds.effects_channel->Stop();
  }
}

bool game_over_goes_on() {
  return game_world.bonus.alpha > 0;
}

void game_over_frame() {
  BonusText& text = game_world.bonus;
  draw_backdrop(0);
  SetDrawScale(text.scale, text.scale);
  SetBlend(BLEND_ALPHA);
  SetAlpha(text.alpha);
  SetColor(250, 250, 60);
  const float y = 220 - FontLineHeight("Game Over") * text.scale / 2;
  const float x = 320 - MeasureTextWidth("Game Over") * text.scale / 2;
  stereo.t3d("Game Over", x, y, static_cast<float>(text.sep), 0);
  // From alpha 1 the text fades in about 250 frames, by which time the scale has grown from 2 to
  // about 7 and sep from 4 to about 14.
  text.scale += 0.02f;
  text.alpha -= 0.004f;
  text.sep = TruncateToInt(text.scale * 2);
  // Scale and alpha go back to 1 before the HUD is drawn; the blend stays at alpha.
  SetDrawScale(1, 1);
  SetAlpha(1);
  finish_frame();
}

void end_game_over() {
  GameState = kStateMenu;
  game_sounds.music_channel->Stop();
  play_music(1);
  FrameInput& in = frame_input();
  in.move_pointer(310, 220);
  in.clear_keys();
  in.clear_mouse();
}
