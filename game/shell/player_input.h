#pragma once
// The input the game's frames read: the player's, read once as each frame
// begins (and recorded), a recording's frame readings played back, or, for
// recordings made before frames read their input whole, the platform asked
// at every question, as those recordings were made.

#include "game/playfield/frame_input.h"

struct ReplayLog;

// What the frame being played reads.
FrameInput& frame_input();

// A frame begins (called before the first and after each present). Its
// input is read once: as the frame first asks it anything, at the latest as
// it is presented, so input given between two frames is the next frame's.
// While the program is in the background the read waits, the sound paused,
// until it is back or asked to close.
void begin_frame_input();
// Reads the frame's input if it has not been read yet.
void read_frame_input();

// The player's input, read whole each frame; each reading is added to `log`
// when there is one.
void use_player_input(ReplayLog* log);
// The recorded readings of `log` (version 3 on), which must outlive their use.
void use_recorded_input(const ReplayLog& log);
// Each question put to the platform as it is asked.
void use_polled_input();

// One reading of the platform: keys, mouse, the first pad, the background
// and close requests; its presses are taken.
InputReading read_platform_input();
