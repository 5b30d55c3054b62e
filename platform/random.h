#pragma once
// The one process-wide random generator. Every random value of the game
// comes from it, so a seed and the player's input replay a whole game.

#include <cstdint>

void SeedRandom(int32_t seed);
double RandomUnit();
double RandomRange(double a, double b);

// The raw generator state, for tests and for saving a replay's position.
int32_t RandomState();
