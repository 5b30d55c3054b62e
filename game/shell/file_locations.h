#pragma once
// Where the game's files are: the sounds, read from the data directory, and
// the two settings files, which belong to the player. A copy unpacked in a
// writable directory keeps everything in data/ beside the program; an
// installed copy reads its sounds from share/games/quasarok-3d and keeps the
// settings in the player's own save directory (see platform/user_dirs.h).

#include <string>

struct GameFiles {
  std::string data_dir = "data";  // the sounds
  std::string save_dir = "data";  // the settings files are written here
  // Settings not yet saved in save_dir are read from here (a best score left
  // by an earlier copy); empty when save_dir is the data directory itself.
  std::string carry_over_dir;
  bool private_save_dir = false;  // save_dir is made private to the player when missing
};

// Set once at start-up; the default reads and writes data/ under the working
// directory.
extern GameFiles game_files;

// What locate_game_files looks at, gathered by the caller.
struct FileEnvironment {
  std::string program_dir;      // real directory of the program
  std::string player_save_dir;  // the player's own save directory, empty when unknown
};

inline constexpr const char* kInstalledDataDir = "share/games/quasarok-3d";

// Finds the data directory: data/ beside the program (any letter case), then
// ../share/games/quasarok-3d from it. False, with a message naming the
// places looked in, when neither is a directory.
bool locate_game_files(const FileEnvironment& env, GameFiles& files, std::string& error);

// The environment of this process: the program's directory and the
// player's save directory.
FileEnvironment process_file_environment();

// A sound file in the data directory.
std::string data_file(const std::string& name);
// The settings file to load: the saved one, else the one in the carry-over
// directory when only that exists.
std::string saved_file_to_read(const std::string& name);
// The settings file to write; creates the save directory when it is missing.
std::string saved_file_to_write(const std::string& name);
