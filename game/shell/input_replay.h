#pragma once
// Recording the input a game sees, and feeding it back so the game unfolds
// the same to the frame. Both sit between the input front end and the
// platform: in front of the event pump (system driver) installed before
// them, which they put back, and of the joystick driver they are given.

#include <memory>

#include "game/shell/replay_file.h"

class TJoystickDriver;

// From now on every input event and every answer of `joysticks` goes into
// `log` (which must outlive the recording), as version 2 kept them; the game
// asks the platform at every question meanwhile. The end installs
// `joysticks` alone.
void begin_recording(ReplayLog& log, std::shared_ptr<TJoystickDriver> joysticks);
void end_recording();

// From now on the platform's input events are ignored (but for a close
// request) and the frames read the log's input instead: its frame readings,
// or (versions 1 and 2) its events, arriving at the frame and poll where
// they were recorded, and its joystick answers, in place of `joysticks`
// (null: the platform's), which the end installs again.
void begin_replay(const ReplayLog& log, std::shared_ptr<TJoystickDriver> joysticks);
void end_replay();
bool replaying();
// While replaying: no recorded input is left for the frame being played. A
// wait for input within the frame (a suspended game waiting to be resumed)
// would then never end.
bool replay_input_exhausted();
// While replaying: the polls so far in the frame being played.
int replay_polls();
// While replaying, in a wait where nothing but polls happen, the same number
// each round: skips the rounds that would all come before the next recorded
// input of the frame, so that a recording cannot make the wait poll through
// billions of them. That input then comes at the same poll of its round.
void replay_skip_idle_rounds(int polls_per_round);
// A close request from outside (window, signal) came during the replay.
bool replay_interrupted();
