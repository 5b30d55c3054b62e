#pragma once
// The player's ship, and the running numbers of a game that travel with it.

#include <cstdint>

#include "game/playfield/events.h"

struct World;
struct ShipControls;

struct player_tag {
  int32_t score = 0;
  int32_t best_sc = 0;
  int32_t new_bs = 0;  // 1 once this game beat the best score: fanfare plays once
  int32_t lives = 0;
  int32_t level = 0;
  int32_t cloak_ctr = 0;  // frames of cloak left; the ship is immune while > 0
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;  // nose, degrees clockwise from up; never wrapped
  float scale = 0.0f;
  float speed = 0.0f;
  float direction = 0.0f;  // heading of travel; never wrapped
  int32_t thrust_on = 0;
  int32_t shot_tmr = 0;
  float flame = 0.0f;  // this frame's flame length, drawn while thrusting

  // Turning, thrust, firing, cloak and the pause key. Returns 0.
  int get_inputs(World& world, ShipControls& controls, Events& events);
  // Moves, shows and wraps the ship. Returns 0.
  int update(World& world, Events& events);
};
