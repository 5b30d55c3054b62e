#pragma once
// The game's program-wide values. The play field is game_world
// (game/shell/game_world.h); the images, font and sounds are in
// game/shell/assets.h and game/shell/audio_cues.h.

#include <array>
#include <string>

// What the main loop runs each frame.
enum : int {
  kStateIntro = 1,
  kStatePlaying = 2,
  kStateMenu = 3,
  kStateGameOver = 4,
  kStateDeath = 5,
};

// Which screen the loop runs; the HUD, the backdrop and the saves ask too.
extern int GameState;
// Set by "Exit Game" or Escape in the menu: ends the loop and any wait in it.
extern int exit_flag;
// A game waits behind the menu; the menu's first and last rows say so.
extern int game_paused;
// 0 flat, 1-4 glasses colours: the stereo drawing, the kept backdrops and
// the saved settings all follow it.
extern int glasses_mode;

// Set in the menu, taken by every sound and track started after.
extern float music_volume;
extern float sound_volume;
extern int music_level;  // menu steps 0-10
extern int sound_level;

extern const std::array<std::string, 11> volume_labels;
extern const std::array<std::string, 5> menu_labels;
extern const std::array<std::string, 5> glasses_labels;
extern const std::string version_caption;

// Puts every value above back to its start-up state (tests run many games
// in one process).
void reset_globals();
