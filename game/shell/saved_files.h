#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_merge.h"

// The two settings that outlive the program: the best score and the glasses
// mode, each a 4-byte little-endian integer in a file of its own.
//
// Several copies of the game may share the files. Each save therefore reads
// the file again under a lock beside the saves and merges: the best score
// written is the higher of the file's and this copy's, and the glasses mode is
// written only when this copy's player changed it since it was loaded or last
// saved.

// File names; game/shell/file_locations.h says in which directory.
inline constexpr const char* kHiscoreFile = "hiscore.dat";
inline constexpr const char* kGlassesFile = "anaglyph3d.dat";
// Held by every copy while it saves (platform/file_lock.h).
inline constexpr const char* kSavesLockFile = "saves.lock";

// 0 loads the best score (game_world.player.best_sc), anything else saves it. A save that fails says so
// once and play goes on; `at_exit` says instead that it was lost.
void hiscore_file(int save, bool at_exit = false);
// 1 loads glasses_mode, 2 saves it, anything else touches no file; every call
// then applies the mode's eye colours to `stereo`.
void glasses_file(int action, bool at_exit = false);
// Saves the best score when it went up since it was loaded or last saved, so
// that a crash later in the session cannot lose it.
void save_new_best();

// The other saved files (settings, hall of fame) go the same way. The whole
// file, or nothing when it is missing; an existing file that cannot be read
// is said once and left alone from then on, like the two above.
std::optional<std::string> read_saved_file(const std::string& game_path);
// Replaces the file whole under the saves' lock, unless it could not be read
// this run; false when it was not written.
bool write_saved_file(const std::string& game_path, std::string_view bytes);
// Saves a file that other copies save too: under the saves' lock, `merge`
// makes the bytes to write from what is on disk now (its first max_bytes), as
// the best score and the glasses mode do. False when it was not saved (said
// once).
bool merge_saved_file(const std::string& game_path, size_t max_bytes, const FileMerge& merge);
// Whether the file could not be read this run.
bool saved_file_unreadable(const std::string& game_path);
// A file that was read but is not what it should be: said once, and never
// written over from now on.
void leave_saved_file_alone(const std::string& game_path, const std::string& why);
