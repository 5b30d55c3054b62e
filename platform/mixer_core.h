#pragma once
// Inside the software mixer: sample objects, voices, the lock-free rings
// between the game's thread and the mixing thread, and the mixer itself.
// Only platform/mixer*.cpp and the output devices include this.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mixer.h"
#include "platform/mixer_limiter.h"

namespace softmix {

constexpr int kOutputRate = 44100;
constexpr int kStartDelayMs = 20;
constexpr int kRingSize = 4096;
// A voice stopped or replaced mid-sound fades out over this many frames
// (5 ms) instead of ending in a step, which would click; a loop, whose first
// frame is wherever its waveform is, fades in over as many. One-shots start
// at silence in our files and need nothing.
constexpr int kFadeFrames = kOutputRate * 5 / 1000;

struct sample {
  int32_t rate = 0;      // Hz
  int32_t channels = 0;  // 1 or 2
  int32_t bits = 0;      // 8 or 16
  int32_t bytes_per_frame = 0;
  bool loop = false;
  // Frames. Only a growing sample that ends early ever lowers it.
  std::atomic<int32_t> length{0};
  // Frames the mixer may read while the sample still grows.
  std::atomic<int32_t> ready{0};
  // All frames and the guard frame are in place.
  std::atomic<bool> complete{false};
  std::atomic<int32_t> refs{1};
  // length + 1 frames: the last one is the guard frame (the first frame when
  // looping, else the last one) so interpolation never reads past the data.
  std::unique_ptr<uint8_t[]> data;
};

// One playing instance of a sample. Fields the game's thread writes while the
// voice may be mixing are atomics; the rest belong to one side only.
class sound {
 public:
  std::atomic<int32_t> state{MIXER_FINISHED};
  std::atomic<bool> temporary{false};  // recycle as soon as it finishes

  std::atomic<int32_t> rate{65536}, target_rate{65536};  // 16.16
  std::atomic<int16_t> volume{4096}, target_volume{4096};
  std::atomic<int16_t> pan{0}, target_pan{0};
  std::atomic<int16_t> depth{0}, target_depth{0};
  std::atomic<uint64_t> played{0};  // like position, never wrapped

  // Set by the game's thread before the voice is queued.
  sample* smp = nullptr;
  int32_t start_time = 0;
  // Game's thread only.
  int32_t handle = 0;
  bool queued = false;  // handed to the mixer and not yet come back

  // Mixing thread only.
  uint64_t position = 0;  // 32.32, counted in single-channel samples
  int32_t start_delay = 0;
  bool sounding = false;     // its last block ended mid-sound
  int32_t fade_in_left = 0;  // frames of its fade-in still to mix
  int32_t fade_left = 0;     // frames of its fade-out still to mix
  bool resume_fade = false;  // paused mid-sound: fades back in when it resumes
  int32_t fade_vol256 = 0;   // volume (scaled by 256) the fade-out has come down to
  bool recycle_pending = false;
  sound* prev = nullptr;
  sound* next = nullptr;
};

// Single producer, single consumer; holds kRingSize - 1 entries.
class voice_ring {
 public:
  bool push(sound* v) {
    const uint32_t w = write_.load(std::memory_order_relaxed);
    const uint32_t next = (w + 1) % kRingSize;
    if (next == read_.load(std::memory_order_acquire)) return false;
    items_[w] = v;
    write_.store(next, std::memory_order_release);
    return true;
  }
  sound* pop() {
    const uint32_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire)) return nullptr;
    sound* v = items_[r];
    read_.store((r + 1) % kRingSize, std::memory_order_release);
    return v;
  }

 private:
  std::array<sound*, kRingSize> items_{};
  std::atomic<uint32_t> read_{0};
  std::atomic<uint32_t> write_{0};
};

class mixer {
 public:
  explicit mixer(int block_samples);

  int block_samples() const { return block_samples_; }

  // Mixing thread: one block of block_samples() values into `out`.
  void mix_block(int16_t* out);

  // Game's thread.
  bool start(sound* v) { return start_queue_.push(v); }
  sound* take_recycled() { return recycle_.pop(); }
  // Once nothing mixes any more: every voice still queued or active.
  template <typename F>
  void drain(F&& each) {
    while (sound* v = start_queue_.pop()) each(v);
    while (sound* v = recycle_.pop()) each(v);
    for (sound* v = active_; v;) {
      sound* next = v->next;
      v->prev = v->next = nullptr;
      each(v);
      v = next;
    }
    active_ = nullptr;
  }

 private:
  void accumulate();
  void take_started(int32_t now);
  bool mix_voice(sound& v);
  bool fade_voice(sound& v);
  void resume(sound& v);
  void unlink(sound& v);
  void recycle(sound& v);
  void convert(int16_t* out);

  int block_samples_;
  std::vector<int32_t> acc_;
  limiter limiter_;
  voice_ring start_queue_;
  voice_ring recycle_;
  sound* active_ = nullptr;
};

// Step per output frame, 32.32 in single-channel samples.
uint64_t step_for(int32_t rate, const sample& s);

// Mixes up to `frames` frames of `v` into `acc` (interleaved left/right).
// Returns true when a voice that does not loop reached its end.
bool mix_frames(sound& v, int32_t* acc, int frames);

enum class ramp_result { mixed, ended, waiting };
// Mixes `frames` frames of `v` at its current rate, its volume (scaled by 256)
// moving in a straight line from `from` to `to`. A growing sample that has
// not delivered them yet mixes nothing: waiting.
ramp_result ramp_frames(sound& v, int32_t* acc, int frames, int32_t from, int32_t to);

// Releases one reference (the game's or a feeding thread, never the mixer's).
void release_sample(sample* s);

}  // namespace softmix
