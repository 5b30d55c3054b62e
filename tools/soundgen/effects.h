#pragma once
// The game's one-shot effects and the saucer loop, as mono samples at 44100 Hz.

#include <vector>

namespace sfx {

std::vector<float> Shoot();
std::vector<float> AstroHit();
std::vector<float> Stage();
std::vector<float> Bonus();
std::vector<float> Cloak();
std::vector<float> Thrust();
std::vector<float> UfoLoop();

// Scales so the loudest sample sits at `peak`.
void Normalize(std::vector<float>& samples, float peak);

}  // namespace sfx
