#include "game/shell/game_world.h"

#include "game/playfield/ship_controls.h"
#include "game/shell/audio_director.h"
#include "game/shell/globals.h"
#include "game/shell/world_draw.h"
#include "platform/input.h"

World game_world;

bool PlayerControls::turn_left() {
  return IsKeyDown(KEY_LEFT) || JoystickAxisX(0) == -1.0f;
}
bool PlayerControls::turn_right() {
  return IsKeyDown(KEY_RIGHT) || JoystickAxisX(0) == 1.0f;
}
bool PlayerControls::thrust() {
  return IsKeyDown(KEY_UP) || JoystickAxisY(0) == -1.0f;
}
bool PlayerControls::fire() {
  return KeyHitCount(KEY_LCONTROL) > 0 || JoystickHitCount(0, 0) > 0;
}
bool PlayerControls::cloak() {
  return KeyHitCount(KEY_LALT) > 0 || JoystickHitCount(1, 0) > 0;
}
bool PlayerControls::pause() {
  return KeyHitCount(KEY_SPACE) > 0 || KeyHitCount(KEY_ESCAPE) > 0 || JoystickHitCount(2, 0) > 0;
}

namespace {

void pause_game() {
  game_paused = 1;
  GameState = kStateMenu;
  MoveMouse(310, 220);
  ClearKeyState();
  ClearMouseState();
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
  PlayerControls controls;
  Events events;
  step(game_world, controls, events);
  draw(game_world);
  take_events(events);
}
