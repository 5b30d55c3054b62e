/*
 * Defines the shell's program-wide values; reset_globals writes back the same start-up values
 * these definitions give.
 */
#include "game/shell/globals.h"

int GameState = kStateMenu;
int exit_flag = 0;
int game_paused = 0;
int glasses_mode = 0;

float music_volume = 1.0f;
float sound_volume = 1.0f;
int music_level = 10;
int sound_level = 10;
void reset_globals() {
  GameState = kStateMenu;
  exit_flag = 0;
  game_paused = 0;
  glasses_mode = 0;
  music_volume = sound_volume = 1.0f;
  music_level = sound_level = 10;
}
