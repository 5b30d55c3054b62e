#pragma once
// Seeded, platform-independent noise: the pictures must come out the same on
// every machine, so nothing here uses <random>'s distributions.

#include <cstdint>

namespace art {

std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// Uniform in [0, 1) from integer coordinates.
float HashUnit(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

// Smooth value noise in [-1, 1].
float Noise2(float x, float y, std::uint32_t seed);
float Noise3(float x, float y, float z, std::uint32_t seed);
// Fractal sums of the above, roughly in [-1, 1].
float Fbm2(float x, float y, int octaves, std::uint32_t seed);
float Fbm3(float x, float y, float z, int octaves, std::uint32_t seed);

// Small deterministic generator for placing things (craters, stars).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Next();
  float Unit();  // [0, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  std::uint64_t state_;
};

}  // namespace art
