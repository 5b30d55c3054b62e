#pragma once
// The shell's few program-wide values, each with why it is one. The play
// field is game_world (game/shell/game_world.h); the images, font and sounds
// are in game/shell/assets.h and game/shell/audio_cues.h; what the frame
// loop keeps between passes (the intro, the death's frames, the recording)
// is the loop's own (game/shell/game.cpp).

// What the main loop runs each frame.
enum : int {
  kStateIntro = 1,
  kStatePlaying = 2,
  kStateMenu = 3,
  kStateGameOver = 4,
  kStateDeath = 5,
};

// Which screen the loop runs: the screens change it (a click, a lost
// ship), and the HUD, the title, the hall of fame and the report draw by it.
extern int GameState;
// Set by "Exit Game", Escape in the menu or a close during the intro: ends
// the loop after its pass, and any wait for the program to come back.
extern int exit_flag;
// A game waits behind the menu: set when play pauses, read by the menu's
// rows, the attract cycle and the hall of fame.
extern int game_paused;
// 0 flat, 1-4 glasses colours: a saved setting that the backdrop, the intro,
// the menu and every stereo picture follow.
extern int glasses_mode;

// Settings of the menu, taken by every sound and track started after.
extern float music_volume;
extern float sound_volume;
extern int music_level;  // menu steps 0-10
extern int sound_level;

// Puts every value above back to its start-up state (tests run many games
// in one process).
void reset_globals();
