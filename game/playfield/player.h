#pragma once
// The player's ship, and the running numbers of a game that travel with it.

#include <cstdint>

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

  // Works on the global player and ufo. new_game != 0 starts a whole new game,
  // 0 only puts the ship back in the middle. Returns 0.
  static int reset(int new_game);
  // Turning, thrust, firing, cloak and the menu key. Returns 0.
  int get_inputs();
  // Moves, draws and wraps the ship. Returns 0.
  int update();
};

extern player_tag player;
