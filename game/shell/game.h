#pragma once
// The whole program: start-up, the main loop and the exit path.

#include <string>

#include "game/shell/options.h"

// Opens the surface, makes every object, loads assets and saved files and
// starts the intro, which gives way to the menu and the title music. False,
// with a one-line reason in `error`, when the surface or an asset is missing.
// With options.replay, the replay must have been read by run_game first.
bool start_game(const GameOptions& options, std::string& error);

// The intro from its first frame, `dy` below the middle (start-up's is -25).
void start_intro(int dy);
// Passes until the intro has given way to the menu; the last of them is the
// menu's first frame.
void play_through_intro();

// One pass of the main loop, one frame: a frame of the intro, death or
// game-over sequence, or the backdrop, the current state, HUD, flat-mode
// overlays, present, suspension, and a game that ended saved to the hall of
// fame. The pass after a sequence's last frame runs what follows it.
void main_loop_pass();

// Passes until "Exit Game", Escape in the menu or a close request; a close
// request during the intro shows the menu's first frame before it ends.
void main_loop();

// Stops the sound and saves the glasses mode and the best score.
void exit_path();

// start_game, main_loop, exit_path, then the recording and the report.
// Returns the process exit code: 1 when the game cannot start, 2 when the
// replay file is unusable or the recording cannot go where asked, 3 when a
// replay did not end on its recorded frame, 4 when the recording could not be
// written at the end.
int run_game(const GameOptions& options);
