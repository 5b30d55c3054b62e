#pragma once
// The mix's safety net: when sounds pile up past three quarters of full scale
// the whole mix is turned down for a moment, smoothly, rather than its peaks
// being bent or cut, which would splash energy over the whole spectrum.
// Runs on the mixing thread; allocates only when made.

#include <cstdint>
#include <vector>

namespace softmix {

class limiter {
 public:
  // The level it keeps the mix under, in accumulator units (16 per step of
  // the 16-bit output): three quarters of full scale.
  static constexpr int32_t kCeiling = 24576 * 16;
  // Frames over which the gain comes down before a peak (1.5 ms); it comes
  // back up over about 50 ms.
  static constexpr int kAttack = 64;

  explicit limiter(int block_frames);

  // Scales a block of interleaved left/right accumulator entries in place.
  // Towards a peak within the first kAttack frames of a block the gain comes
  // down faster, in a straight line from where it stood.
  void run(int32_t* acc, int frames);

 private:
  static constexpr int32_t kUnity = 65536;
  // The held gain recovers by 1/2048 of what it lacks a frame (46 ms); the
  // gain applied never rises faster than it would from far down.
  static constexpr int kReleaseShift = 11;
  static constexpr int32_t kRise = kUnity >> kReleaseShift;
  static constexpr int kShortestRamp = 16;
  std::vector<int32_t> need_;  // per frame: the gain that brings it to the ceiling
  // The gain each frame may have, looking ahead; the last kAttack of the
  // previous block come first.
  std::vector<int32_t> held_;
  std::vector<int32_t> cap_;  // per frame: the most the gain may be
  int32_t gain_ = kUnity;     // of the last frame mixed
};

}  // namespace softmix
