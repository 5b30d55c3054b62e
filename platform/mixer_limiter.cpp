#include "platform/mixer_limiter.h"

#include <algorithm>
#include <cstdlib>

namespace softmix {

limiter::limiter(int block_frames)
    : need_(block_frames), held_(block_frames + kAttack, kUnity), cap_(block_frames) {}

void limiter::run(int32_t* acc, int frames) {
  bool over = false;
  for (int i = 0; i < frames; ++i) {
    const int64_t peak = std::max(std::abs(int64_t{acc[2 * i]}), std::abs(int64_t{acc[2 * i + 1]}));
    need_[i] = peak > kCeiling ? static_cast<int32_t>((int64_t{kCeiling} << 16) / peak) : kUnity;
    over |= need_[i] < kUnity;
  }
  // Nothing to turn down, nothing still coming back up: the mix passes as it is.
  if (!over && gain_ == kUnity &&
      std::all_of(held_.begin(), held_.begin() + kAttack, [](int32_t g) { return g == kUnity; })) {
    return;
  }
  int32_t held = held_[kAttack - 1];
  for (int i = 0; i < frames; ++i) {
    // The lowest gain needed from here to kAttack frames on, as far as this
    // block reaches; released slowly towards unity.
    int32_t lowest = kUnity;
    if (over) {
      for (int k = i; k < std::min(i + kAttack, frames); ++k) lowest = std::min(lowest, need_[k]);
    }
    held = std::min({lowest, kUnity, held + std::max(1, (kUnity - held) >> kReleaseShift)});
    held_[kAttack + i] = held;
  }
  // A peak in the first kAttack frames came too soon for the frames before
  // this block to make room: towards it the gain comes down in a straight
  // line from where it stands, steeper but without a step. Nor does it rise
  // faster than it is released.
  const int32_t from = gain_;
  for (int i = 0; i < frames; ++i) cap_[i] = std::min(kUnity, from + kRise * (i + 1));
  for (int j = 0; j < std::min(kAttack, frames); ++j) {
    if (need_[j] >= from) continue;
    for (int i = 0; i < frames; ++i) {
      const int end = std::max(j, kShortestRamp - 1);
      const int32_t ramp = i < end ? from + (need_[j] - from) * (i + 1) / (end + 1) : need_[j];
      cap_[i] = std::min(cap_[i], ramp);
    }
  }
  // Otherwise each frame takes the mean of the last kAttack held gains, its
  // own the last: every one of them looked ahead past it, so the mean is no
  // more than it needs, and the steps of the held gain become ramps.
  int64_t sum = 0;
  for (int k = 1; k < kAttack; ++k) sum += held_[k];
  for (int i = 0; i < frames; ++i) {
    sum += held_[kAttack + i];
    gain_ = std::min(static_cast<int32_t>(sum / kAttack), cap_[i]);
    acc[2 * i] = static_cast<int32_t>(int64_t{acc[2 * i]} * gain_ >> 16);
    acc[2 * i + 1] = static_cast<int32_t>(int64_t{acc[2 * i + 1]} * gain_ >> 16);
    sum -= held_[i + 1];
  }
  std::copy(held_.begin() + frames, held_.begin() + frames + kAttack, held_.begin());
}

}  // namespace softmix
