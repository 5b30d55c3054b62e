#pragma once
// The player's own folders, for the files the game keeps for each player.

#include <string>

// Where this player's saves go when the game's data directory cannot take
// them: $XDG_DATA_HOME/quasarok-3d on Linux (see XdgSaveDirectory), the
// roaming application data folder's "Quasarok 3D" on Windows
// (%APPDATA%\Quasarok 3D). Empty when unknown.
std::string PlayerSaveDirectory();

// The Linux rule for given XDG_DATA_HOME and HOME: $XDG_DATA_HOME/quasarok-3d,
// or HOME/.local/share/quasarok-3d when the variable is unset, empty or
// relative (relative values are invalid by the XDG rules). Empty without
// either, or when HOME is relative too. PlayerSaveDirectory takes the home
// from the password database when HOME is unset, empty or relative.
std::string XdgSaveDirectory(const std::string& xdg_data_home, const std::string& home);

// True when a file can be made in `dir` now. On Windows this is tried, since
// a folder's permissions are no mode bits (Program Files says nothing
// against writing until a file is made there).
bool DirectoryWritable(const std::string& dir);

// The name the player logged in with ($USER or the password database on
// Linux, the account's name on Windows); empty when unknown.
std::string LoginName();

// Like mkdir -p, but every directory made here is private to the player
// (mode 0700 on Linux; on Windows the folders under a profile already are).
bool MakePrivateDirectories(const std::string& dir);
