#pragma once
// The mix's safety net: when sounds pile up past three quarters of full scale
// the whole mix is turned down for a moment, smoothly, rather than its peaks
// being bent or cut, which would splash energy over the whole spectrum. To
// see a peak coming it holds the mix back by kDelay frames (1.5 ms); voices
// start that much sooner in the mix, so they still sound on time.
// Runs on the mixing thread; allocates only when made.

#include <cstdint>
#include <vector>

namespace softmix {

class limiter {
 public:
  // The level it keeps the mix under, in accumulator units (16 per step of
  // the 16-bit output): three quarters of full scale.
  static constexpr int32_t kCeiling = 24576 * 16;
  // Frames by which the mix is held back, and over which the gain comes down
  // before a peak; it comes back up over about 50 ms.
  static constexpr int kDelay = 64;

  explicit limiter(int block_frames);

  // Takes a block of interleaved left/right accumulator entries and puts in
  // its place the block kDelay frames earlier, scaled.
  void run(int32_t* acc, int frames);

 private:
  static constexpr int32_t kUnity = 65536;
  // The held gain recovers by 1/2048 of what it lacks a frame (46 ms).
  static constexpr int kReleaseShift = 11;

  // Frames not yet handed out: kDelay from before, then the new block.
  std::vector<int32_t> pending_;
  // Per pending frame: the gain that brings it to the ceiling.
  std::vector<int32_t> need_;
  // The gain each frame may have, looking kDelay frames ahead; the last
  // kDelay of those handed out come first.
  std::vector<int32_t> held_;
};

}  // namespace softmix
