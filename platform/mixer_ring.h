#pragma once
// The looping ring of mixed blocks between the mixer and a pull output. The
// mixer keeps a lead of several blocks ahead of what the output has taken,
// so a start call lands in a block that plays a steady time later and the
// output never waits for a mix.

#include <cstdint>
#include <functional>
#include <vector>

namespace softmix {

class outputring {
 public:
  static constexpr int kBlocks = 32;
  static constexpr int kLeadBlocks = 6;

  // `mix` writes the next block of `block_samples` values.
  outputring(int block_samples, std::function<void(int16_t*)> mix);

  // Hands out the next `count` samples, mixing ahead first. Allocates nothing.
  void read(int16_t* out, int count);

  int64_t written() const { return write_; }  // samples mixed so far
  int64_t played() const { return played_; }  // samples handed out so far

 private:
  void fill_ahead();

  int block_;
  std::function<void(int16_t*)> mix_;
  std::vector<int16_t> ring_;
  int64_t write_ = 0;
  int64_t played_ = 0;
};

}  // namespace softmix
