#pragma once
// The game's program-wide values. The play field is game_world
// (game/shell/game_world.h); the images, font and sounds are in
// game/shell/assets.h and game/shell/audio_cues.h.

#include <array>
#include <string>

// What the main loop runs each frame.
enum : int {
  kStatePlaying = 2,
  kStateMenu = 3,
  kStateGameOver = 4,
  kStateDeath = 5,
};

extern int GameState;
extern int exit_flag;
extern int game_paused;
extern int glasses_mode;  // 0 flat, 1-4 glasses colours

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
