/*
 * Hash mixes three integers into a well-spread 32-bit value, and HashUnit turns its top 24 bits
 * into a float in [0, 1). Noise3 is value noise: each integer lattice corner gets a pseudo-random
 * value in [-1, 1), and the eight corners around a point are blended with faded trilinear weights.
 * Fbm3 sums octaves of Noise3 at about double frequency and half amplitude, each octave with its
 * own seed, and divides by the total amplitude; the 2D forms fix z. Rng is a splitmix64 stream
 * whose state advances on every Next, so its values depend on call order.
 */
#include "tools/imagegen/noise.h"

#include <cmath>

namespace art {

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h =
      a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

float HashUnit(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The top 24 bits fit a float mantissa exactly, so the result is k/2^24 with k at most 16777215,
  // which is below 1.
  return static_cast<float>(Hash(a, b, c) >> 8) * (1.0f / 16777216.0f);
}

namespace {

float Fade(float t) {
  // 6t^5 - 15t^4 + 10t^3 runs from 0 to 1 with zero slope and curvature at both ends, so
  // neighbouring cells join smoothly; t = 0.5 gives 0.5.
  return t * t * t * (t * (t * 6 - 15) + 10);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
float Corner(int x, int y, int z, std::uint32_t seed) {
  // The seed enters only through z. The last step maps [0, 1) onto [-1, 1).
  return HashUnit(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                  static_cast<std::uint32_t>(z) ^ (seed * 0x27D4EB2Fu)) *
             2.0f -
         1.0f;
}

}  // namespace

float Noise3(float x, float y, float z, std::uint32_t seed) {
  // floor rather than truncation puts negative coordinates in the cell below: x = -0.3 gives cell
  // -1 and fraction 0.7.
  const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
  const float u = Fade(x - fx), v = Fade(y - fy), w = Fade(z - fz);
  auto plane = [&](int zz) {
    return Lerp(Lerp(Corner(ix, iy, zz, seed), Corner(ix + 1, iy, zz, seed), u),
                Lerp(Corner(ix, iy + 1, zz, seed), Corner(ix + 1, iy + 1, zz, seed), u), v);
  };
  // Each blend weights two values in [-1, 1) with weights that sum to 1, so the result stays in
  // that range.
  return Lerp(plane(iz), plane(iz + 1), w);
}

float Noise2(float x, float y, std::uint32_t seed) {
  // z = 0.5 sits mid-cell, and Fade(0.5) = 0.5, so both z planes count equally.
  return Noise3(x, y, 0.5f, seed);
}

float Fbm3(float x, float y, float z, int octaves, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise3(x, y, z, seed + static_cast<std::uint32_t>(i) * 101u);
    norm += amp;
    // Odd lacunarity keeps octave lattices from lining up into grid artefacts.
    x = x * 2.03f + 17.1f;
    y = y * 2.03f + 5.3f;
    z = z * 2.03f + 11.7f;
    amp *= 0.5f;
  }
  // Dividing by the amplitude sum keeps the range near [-1, 1]: with 3 octaves, norm = 0.5 + 0.25
  // + 0.125 = 0.875.
  return sum / norm;
}

float Fbm2(float x, float y, int octaves, std::uint32_t seed) {
  return Fbm3(x, y, 0.37f, octaves, seed);
}

std::uint32_t Rng::Next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // Only the upper 32 bits of the 64-bit mix are returned.
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float Rng::Unit() {
  return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace art
