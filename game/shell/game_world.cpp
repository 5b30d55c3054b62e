/*
 * Binds the player's keyboard and first pad to the ship's controls, and runs one playing frame.
 * The world is stepped with those controls, drawn, and its events handed to take_events.
 * take_events plays each event's sound, turns a pause into the menu and a lost ship into the death
 * screen.
 */
#include "game/shell/game_world.h"

#include "game/playfield/ship_controls.h"
#include "game/shell/audio_director.h"
#include "game/shell/globals.h"
#include "game/shell/player_input.h"
#include "game/shell/world_draw.h"
#include "platform/input.h"

World game_world;

bool PlayerControls::turn_left() {
  return in.key_down(KEY_LEFT) || in.pad_axis(0) == -1.0f;
}
bool PlayerControls::turn_right() {
  return in.key_down(KEY_RIGHT) || in.pad_axis(0) == 1.0f;
}
bool PlayerControls::thrust() {
  return in.key_down(KEY_UP) || in.pad_axis(1) == -1.0f;
}
bool PlayerControls::fire() {
  return in.take_key_presses(KEY_LCONTROL) > 0 || in.take_pad_presses(0) > 0;
}
bool PlayerControls::cloak() {
  return in.take_key_presses(KEY_LALT) > 0 || in.take_pad_presses(1) > 0;
}
bool PlayerControls::pause() {
  // With ||, a Space press that is taken leaves any Escape or pad press untaken, so it can pause
  // again on a later frame.
  return in.take_key_presses(KEY_SPACE) > 0 || in.take_key_presses(KEY_ESCAPE) > 0 ||
         in.take_pad_presses(2) > 0;
}

namespace {

// The pointer is moved to a fixed spot and the keys and mouse are cleared before the menu runs, so
// nothing from play carries into it.
void pause_game() {
  game_paused = 1;
  GameState = kStateMenu;
  FrameInput& in = frame_input();
  in.move_pointer(310, 220);
  in.clear_keys();
  in.clear_mouse();
}

}  // namespace

void take_events(const Events& events) {
  for (const Event event : events) {
    hear(event);
    if (event == Event::kPauseAsked) pause_game();
    if (event == Event::kShipLost) GameState = kStateDeath;
  }
}

void play_frame() {
  PlayerControls controls(frame_input());
  Events events;
  step(game_world, controls, events);
  draw(game_world);
  take_events(events);
}
