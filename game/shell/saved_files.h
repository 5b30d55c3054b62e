#pragma once

#include <optional>
#include <string>
#include <string_view>

// The two settings that outlive the program: the best score and the glasses
// mode, each a 4-byte little-endian integer in a file of its own.

// File names; game/shell/file_locations.h says in which directory.
inline constexpr const char* kHiscoreFile = "hiscore.dat";
inline constexpr const char* kGlassesFile = "anaglyph3d.dat";

// 0 loads player.best_sc, anything else saves it.
void hiscore_file(int save);
// 1 loads glasses_mode, 2 saves it, anything else touches no file; every call
// then applies the mode's eye colours to `stereo`.
void glasses_file(int action);

// The other saved files (settings, hall of fame) go the same way. The whole
// file, or nothing when it is missing; an existing file that cannot be read
// is said once and left alone from then on, like the two above.
std::optional<std::string> read_saved_file(const std::string& game_path);
// Replaces the file whole, unless it could not be read this run.
void write_saved_file(const std::string& game_path, std::string_view bytes);
