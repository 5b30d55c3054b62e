#pragma once
// Each game played here is watched from its start to its end; a game that
// makes the hall of fame is saved there with its recording. The table lives
// in a file of its own beside the other saves; the recordings in a directory
// beside it.

#include <string>

#include "game/shell/hall_of_fame.h"
#include "game/shell/replay_file.h"

// The name new entries get: `name` when not empty, else the login name.
void set_player_name(const std::string& name);
const std::string& player_name();

// From now on games are watched; `session` is the recording of the whole
// program run so far (it must outlive the watching). Null watches nothing:
// a replay leaves the files alone.
void begin_game_records(const ReplayLog* session);
void end_game_records();

// After every main-loop pass: notes a game that started, and saves one that
// ended (back in the start menu after Game Over or "Quit Current Game").
void track_games();
// At exit: a game still under way ends here.
void end_game_in_progress();

// The table as saved now: empty when there is none or it cannot be read.
HallOfFame load_hall_of_fame();
// Where game `recording` would be (an entry's recording field).
std::string game_recording_path(const std::string& recording);

// Saves a finished game: the table is read again and merged with it, so a
// game another copy saved meanwhile stays; when the game stays in the ten,
// `recording` (the session up to the game's end) is written first. The
// recordings of games that left the table are removed. A table that cannot
// be read is never written over. The game's `demo`, when given, is kept
// beside its recording and goes with it. Returns the game's place (0 = best)
// or -1.
int save_finished_game(HallOfFameEntry game, const ReplayLog* recording,
                       const ReplayLog* demo = nullptr);

// Today's date as the table keeps it, YYYY-MM-DD in local time.
std::string today();
