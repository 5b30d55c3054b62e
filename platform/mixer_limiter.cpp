#include "platform/mixer_limiter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace softmix {

limiter::limiter(int block_frames)
    : pending_(2 * (kDelay + block_frames), 0),
      need_(kDelay + block_frames, kUnity),
      held_(kDelay + block_frames, kUnity) {}

void limiter::run(int32_t* acc, int frames) {
  std::memcpy(&pending_[2 * kDelay], acc, sizeof(int32_t) * 2 * static_cast<size_t>(frames));
  bool over = false;
  for (int i = kDelay; i < kDelay + frames; ++i) {
    const int64_t peak =
        std::max(std::abs(int64_t{pending_[2 * i]}), std::abs(int64_t{pending_[2 * i + 1]}));
    need_[i] = peak > kCeiling ? static_cast<int32_t>((int64_t{kCeiling} << 16) / peak) : kUnity;
  }
  for (int i = 0; i < kDelay + frames; ++i) over |= need_[i] < kUnity;

  if (!over &&
      std::all_of(held_.begin(), held_.begin() + kDelay, [](int32_t g) { return g == kUnity; })) {
    // Nothing to turn down, nothing still coming back up: only the delay.
    std::memcpy(acc, pending_.data(), sizeof(int32_t) * 2 * static_cast<size_t>(frames));
  } else {
    // The gain of frame i may be no more than any frame up to kDelay ahead
    // needs; released slowly towards unity.
    int32_t held = held_[kDelay - 1];
    for (int i = 0; i < frames; ++i) {
      int32_t lowest = kUnity;
      if (over) {
        for (int k = i; k < i + kDelay; ++k) lowest = std::min(lowest, need_[k]);
      }
      held = std::min({lowest, kUnity, held + std::max(1, (kUnity - held) >> kReleaseShift)});
      held_[kDelay + i] = held;
    }
    // Each frame takes the mean of the last kDelay held gains, its own the
    // last: every one of them looked ahead past it, so the mean is no more
    // than it needs, and the steps of the held gain become ramps.
    int64_t sum = 0;
    for (int k = 1; k < kDelay; ++k) sum += held_[k];
    for (int i = 0; i < frames; ++i) {
      sum += held_[kDelay + i];
      const int64_t gain = sum / kDelay;
      acc[2 * i] = static_cast<int32_t>(pending_[2 * i] * gain >> 16);
      acc[2 * i + 1] = static_cast<int32_t>(pending_[2 * i + 1] * gain >> 16);
      sum -= held_[i + 1];
    }
    std::copy(held_.begin() + frames, held_.begin() + frames + kDelay, held_.begin());
  }
  std::copy(pending_.begin() + 2 * frames, pending_.begin() + 2 * (frames + kDelay),
            pending_.begin());
  std::copy(need_.begin() + frames, need_.begin() + frames + kDelay, need_.begin());
}

}  // namespace softmix
