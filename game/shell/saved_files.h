#pragma once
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
