/*
 * Buffers mixed output for a device that asks for any number of samples: read copies out of a ring
 * of kBlocks blocks, after fill_ahead has had mix_ write whole blocks until writing is kLeadBlocks
 * blocks ahead. Both positions count samples unwrapped; only indexing takes them modulo the ring
 * size.
 */
#include "platform/mixer_ring.h"

#include <algorithm>
#include <cstring>

namespace softmix {

outputring::outputring(int block_samples, std::function<void(int16_t*)> mix)
    : block_(block_samples),
      mix_(std::move(mix)),
      ring_(static_cast<size_t>(block_) * kBlocks, 0) {}

void outputring::fill_ahead() {
  const int64_t size = static_cast<int64_t>(ring_.size());
  while (write_ < played_ + int64_t{kLeadBlocks} * block_) {
    // write_ moves in whole blocks and the ring holds whole blocks, so each block lands in one
    // piece without wrapping.
    mix_(ring_.data() + write_ % size);
    write_ += block_;
  }
}

void outputring::read(int16_t* out, int count) {
  const int64_t size = static_cast<int64_t>(ring_.size());
  while (count > 0) {
    fill_ahead();
    // Never past the end of the current block, so the lead always covers it.
    const int n = static_cast<int>(std::min<int64_t>(count, block_ - played_ % block_));
    std::memcpy(out, ring_.data() + played_ % size, static_cast<size_t>(n) * sizeof(int16_t));
    played_ += n;
    out += n;
    count -= n;
  }
}

}  // namespace softmix
