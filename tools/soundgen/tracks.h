#pragma once

#include <vector>

namespace sfx {

// Interleaved stereo loops at 44100 Hz.
std::vector<float> TitleTrack();  // calm, for the title and the menu
std::vector<float> PlayTrack();   // driving, for play

}  // namespace sfx
