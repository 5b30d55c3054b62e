#pragma once
// Demos: games played here, played again in the attract cycle from their
// "Start Game" on. A demo is an ordinary recording cut at the game's start:
// its seed is the random generator's state just before the new game was
// dealt, its best score the one shown then, and its input counted from the
// game's first frame. Dealing a new game from that state and feeding that
// input unfolds the game again exactly, with nothing to fast-forward; the
// whole-run recording kept beside it stays as it is, for --replay.
//
// A demo plays in a World of its own and puts back the random generator's
// state when it ends, so nothing the player's run keeps ever sees it: not
// the menu, not the best score, not the hall of fame, not a recording of
// the run. A demo replays the frames' readings, pad included; one recorded
// before frames read their input whole replays the keyboard alone.

#include <cstdint>
#include <string>
#include <vector>

#include "game/playfield/world.h"
#include "game/shell/replay_file.h"

// What a game's demo starts from, noted just before the new game is dealt.
struct GameStart {
  long frame = -1;  // the frame that dealt it; -1: none noted
  int32_t random_state = 0;
  int32_t best_score = 0;
  // Pad presses read before the deal and not taken (the menu clears keys and
  // mouse as it deals, not the pad): the game's first frame takes them.
  InputReading waiting;
};
void note_game_start();
const GameStart& noted_game_start();

// The game that started at `start` and ended after `end_frame`, out of the
// whole-run recording `session`, with the presses waiting at its start.
ReplayLog cut_recording(const ReplayLog& session, const GameStart& start, long end_frame);

// Where the demo of a game's recording is kept, beside it.
std::string demo_name(const std::string& recording);

// Demos shipped with the program, made by tools/replaymaker, in the data
// directory.
inline constexpr const char* kShippedDemosDir = "demos";

// The demos the cycle shows, in turn: those of the hall-of-fame games, else
// the shipped ones.
std::vector<std::string> demo_paths();

// Starts the demo at `path`; false when it cannot be read.
bool begin_demo(const std::string& path);
// One frame of it, drawn; false once it has ended by itself (game over, a
// pause, its recorded end).
bool demo_frame();
// Ends it, putting back what it touched. Harmless when none plays.
void end_demo();
bool demo_playing();
// The demo's field, which the heads-up display shows while it plays.
const World& demo_world();
