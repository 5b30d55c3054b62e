// The mixing pass: runs on the output's thread, allocates nothing and takes
// no lock. Voices arrive through the start queue and leave through the
// recycle ring; parameters are read once per block.
#include <algorithm>

#include "platform/clock.h"
#include "platform/mixer_core.h"

namespace softmix {
namespace {

std::atomic<MixerTap*>& output_tap() {
  static std::atomic<MixerTap*> tap{nullptr};
  return tap;
}

// One run of frames with fixed or ramping volume and step.
struct run {
  const uint8_t* data;
  int32_t* acc;
  int frames;
  uint64_t pos;
  uint64_t step;
  int64_t dstep;
  int32_t vol256;  // volume scaled by 256
  int32_t dvol;
  int pan;
  int depth;
  uint64_t len;  // single-channel samples
  bool loop;
  uint64_t advanced = 0;
  bool ended = false;
};

inline void gains(int volume, int pan, int depth, int& left, int& right) {
  left = right = volume;
  if (pan > 0) left = volume * (4096 - pan) >> 12;
  if (pan < 0) right = volume * (4096 + pan) >> 12;
  if (depth < 0) right = -right;
}

// Linear interpolation between sample i and the next one of the same side
// (Stride 2 for interleaved stereo), f = 16-bit fraction.
template <int Bits, int Stride>
inline int side_at(const uint8_t* data, uint64_t i, uint32_t f) {
  if constexpr (Bits == 16) {
    const auto* d = reinterpret_cast<const int16_t*>(data);
    const int a = d[i];
    const int b = d[i + Stride];
    return a + static_cast<int>((static_cast<int64_t>(b - a) * f) >> 16);
  } else {
    const int a = data[i];
    const int b = data[i + Stride];
    return (a * 256 - 32768) + (((b - a) * static_cast<int>(f)) >> 8);
  }
}

template <int Bits, int Channels, bool Ramp>
void mix_run(run& r) {
  int32_t* acc = r.acc;
  int lg = 0;
  int rg = 0;
  gains(r.vol256 >> 8, r.pan, r.depth, lg, rg);
  for (int i = 0; i < r.frames; ++i, acc += 2) {
    uint64_t idx = r.pos >> 32;
    if (idx >= r.len) {
      if (!r.loop) {
        r.ended = true;
        return;
      }
      r.pos = ((idx % r.len) << 32) | (r.pos & 0xFFFFFFFFu);
      idx = r.pos >> 32;
    }
    if constexpr (Ramp) gains(r.vol256 >> 8, r.pan, r.depth, lg, rg);
    if constexpr (Channels == 1) {
      const int v = side_at<Bits, 1>(r.data, idx, static_cast<uint32_t>(r.pos >> 16) & 0xFFFF);
      acc[0] += (lg * v) >> 8;
      acc[1] += (rg * v) >> 8;
    } else {
      const uint64_t frame_pos = r.pos >> 1;
      const uint64_t base = (idx & ~uint64_t{1});
      const uint32_t f = static_cast<uint32_t>(frame_pos >> 16) & 0xFFFF;
      acc[0] += (lg * side_at<Bits, 2>(r.data, base, f)) >> 8;
      acc[1] += (rg * side_at<Bits, 2>(r.data, base + 1, f)) >> 8;
    }
    r.pos += r.step;
    r.advanced += r.step;
    if constexpr (Ramp) {
      r.step += r.dstep;
      r.vol256 += r.dvol;
    }
  }
  if (!r.loop && (r.pos >> 32) >= r.len) r.ended = true;
}

template <bool Ramp>
void dispatch(run& r, int bits, int channels) {
  if (bits == 16) {
    channels == 2 ? mix_run<16, 2, Ramp>(r) : mix_run<16, 1, Ramp>(r);
  } else {
    channels == 2 ? mix_run<8, 2, Ramp>(r) : mix_run<8, 1, Ramp>(r);
  }
}

}  // namespace

uint64_t step_for(int32_t rate, const sample& s) {
  if (rate <= 0) return 0;
  const unsigned __int128 step =
      (static_cast<unsigned __int128>(rate) * static_cast<uint32_t>(s.rate) << 16) / kOutputRate *
      static_cast<uint32_t>(s.channels);
  // A step of more than 65536 samples per frame is not a sound any more.
  constexpr uint64_t kMaxStep = uint64_t{1} << 48;
  return step > kMaxStep ? kMaxStep : static_cast<uint64_t>(step);
}

// A growing sample has delivered every frame that `frames` frames at up to
// `step` read from the voice's position, and the next one.
bool frames_ready(const sound& v, const sample& s, uint64_t step, int frames) {
  if (s.complete.load(std::memory_order_acquire)) return true;
  const uint64_t ready =
      static_cast<uint64_t>(s.ready.load(std::memory_order_acquire)) * s.channels;
  const uint64_t reach = v.position + step * static_cast<uint64_t>(frames);
  return (reach >> 32) + 2 * s.channels <= ready;
}

bool mix_frames(sound& v, int32_t* acc, int frames) {
  const sample& s = *v.smp;
  const uint64_t len = static_cast<uint64_t>(s.length.load(std::memory_order_relaxed)) *
                       static_cast<uint64_t>(s.channels);
  const bool complete = s.complete.load(std::memory_order_acquire);
  if (complete && len == 0) return true;  // nothing to play, nothing to loop

  const int32_t rate = v.rate.load(std::memory_order_relaxed);
  const int32_t target_rate = v.target_rate.load(std::memory_order_relaxed);
  const int32_t volume = v.volume.load(std::memory_order_relaxed);
  const int32_t target_volume = v.target_volume.load(std::memory_order_relaxed);
  const int pan = v.target_pan.load(std::memory_order_relaxed);
  const int depth = v.target_depth.load(std::memory_order_relaxed);
  v.pan.store(static_cast<int16_t>(pan), std::memory_order_relaxed);
  v.depth.store(static_cast<int16_t>(depth), std::memory_order_relaxed);

  const uint64_t step = step_for(rate, s);
  const uint64_t target_step = step_for(target_rate, s);

  // Wait at the last delivered frame rather than play frames not decoded yet.
  if (!frames_ready(v, s, std::max(step, target_step), frames)) return false;

  run r{s.data.get(), acc, frames, v.position, step, 0, volume * 256, 0, pan, depth, len, s.loop};
  if (rate == target_rate && volume == target_volume) {
    if (volume == 0) {
      // Silent: only time passes.
      r.advanced = step * static_cast<uint64_t>(frames);
      r.pos += r.advanced;
      if ((r.pos >> 32) >= len) {
        if (s.loop) {
          r.pos = (((r.pos >> 32) % len) << 32) | (r.pos & 0xFFFFFFFFu);
        } else {
          r.ended = true;
        }
      }
    } else {
      dispatch<false>(r, s.bits, s.channels);
    }
  } else {
    r.dstep = (static_cast<int64_t>(target_step) - static_cast<int64_t>(step)) / frames;
    r.dvol = (target_volume - volume) * 256 / frames;
    dispatch<true>(r, s.bits, s.channels);
    v.rate.store(target_rate, std::memory_order_relaxed);
    v.volume.store(static_cast<int16_t>(target_volume), std::memory_order_relaxed);
  }
  v.position = r.pos;
  v.played.store(v.played.load(std::memory_order_relaxed) + r.advanced, std::memory_order_relaxed);
  return r.ended;
}

ramp_result ramp_frames(sound& v, int32_t* acc, int frames, int32_t from, int32_t to) {
  const sample& s = *v.smp;
  const uint64_t len = static_cast<uint64_t>(s.length.load(std::memory_order_relaxed)) *
                       static_cast<uint64_t>(s.channels);
  const uint64_t step = step_for(v.rate.load(std::memory_order_relaxed), s);
  if (len == 0 && s.complete.load(std::memory_order_acquire)) return ramp_result::ended;
  if (frames <= 0 || !frames_ready(v, s, step, frames)) return ramp_result::waiting;
  const int pan = v.pan.load(std::memory_order_relaxed);
  const int depth = v.depth.load(std::memory_order_relaxed);
  run r{s.data.get(),         acc, frames, v.position, step,  0, from,
        (to - from) / frames, pan, depth,  len,        s.loop};
  dispatch<true>(r, s.bits, s.channels);
  v.position = r.pos;
  v.played.store(v.played.load(std::memory_order_relaxed) + r.advanced, std::memory_order_relaxed);
  return r.ended ? ramp_result::ended : ramp_result::mixed;
}

mixer::mixer(int block_samples)
    : block_samples_(std::max(2, block_samples & ~1)),
      acc_(block_samples_, 0),
      limiter_(block_samples_ / 2) {}

void mixer::take_started(int32_t now) {
  while (sound* v = start_queue_.pop()) {
    // Sound 20 ms after the start call, whenever this block happens to run.
    int32_t wait =
        static_cast<int32_t>(static_cast<uint32_t>(v->start_time) - static_cast<uint32_t>(now)) +
        kStartDelayMs;
    wait = std::clamp(wait, 0, kStartDelayMs);
    // The limiter holds the mix back: mixed that much sooner, heard on time.
    v->start_delay = std::max(0, wait * kOutputRate / 1000 - limiter::kDelay);
    v->position = 0;
    v->sounding = false;
    v->fade_in_left = v->smp->loop ? kFadeFrames : 0;
    v->fade_left = 0;
    v->resume_fade = false;
    v->recycle_pending = false;
    v->prev = nullptr;
    v->next = active_;
    if (active_) active_->prev = v;
    active_ = v;
  }
}

void mixer::unlink(sound& v) {
  if (v.prev) v.prev->next = v.next;
  if (v.next) v.next->prev = v.prev;
  if (active_ == &v) active_ = v.next;
  v.prev = v.next = nullptr;
}

void mixer::recycle(sound& v) {
  // A full ring means the game's thread has not collected for a while: keep
  // the voice listed and try again next block.
  v.recycle_pending = true;
  sound* next = v.next;
  sound* prev = v.prev;
  unlink(v);
  if (recycle_.push(&v)) return;
  v.prev = prev;
  v.next = next;
  if (next) next->prev = &v;
  if (prev) {
    prev->next = &v;
  } else {
    active_ = &v;
  }
}

bool mixer::mix_voice(sound& v) {
  int32_t* acc = acc_.data();
  int frames = block_samples_ / 2;
  if (v.start_delay > 0) {
    if (v.start_delay >= frames) {
      v.start_delay -= frames;
      return false;
    }
    acc += 2 * v.start_delay;
    frames -= v.start_delay;
    v.start_delay = 0;
  }
  if (v.fade_in_left > 0) {
    const int n = std::min(frames, v.fade_in_left);
    const int32_t full = v.volume.load(std::memory_order_relaxed) * 256;
    const int done = kFadeFrames - v.fade_in_left;
    const auto at = [&](int k) { return static_cast<int32_t>(int64_t{full} * k / kFadeFrames); };
    const ramp_result r = ramp_frames(v, acc, n, at(done), at(done + n));
    if (r == ramp_result::waiting) return false;
    v.fade_in_left -= n;
    v.sounding = r == ramp_result::mixed;
    if (r == ramp_result::ended) return true;
    acc += 2 * n;
    frames -= n;
    if (frames == 0) return false;
  }
  const bool ended = mix_frames(v, acc, frames);
  v.sounding = !ended;
  return ended;
}

void mixer::resume(sound& v) {
  // From where its fade-out left it, should it resume before the end of it.
  const int32_t full = v.volume.load(std::memory_order_relaxed) * 256;
  const int32_t at = v.fade_left > 0 ? v.fade_vol256 : 0;
  v.fade_in_left = full > 0 ? kFadeFrames - static_cast<int>(int64_t{at} * kFadeFrames / full) : 0;
  v.fade_in_left = std::clamp(v.fade_in_left, 0, kFadeFrames);
  v.fade_left = 0;
  v.resume_fade = false;
}

bool mixer::fade_voice(sound& v) {
  if (v.fade_left == 0) {
    // From where the voice stands, partway through its fade-in or not.
    const int32_t full = v.volume.load(std::memory_order_relaxed) * 256;
    v.fade_vol256 =
        static_cast<int32_t>(int64_t{full} * (kFadeFrames - v.fade_in_left) / kFadeFrames);
    v.fade_in_left = 0;
    v.fade_left = kFadeFrames;
  }
  const int n = std::min(block_samples_ / 2, v.fade_left);
  const auto to = static_cast<int32_t>(int64_t{v.fade_vol256} * (v.fade_left - n) / v.fade_left);
  // A stream that stalled went quiet already.
  if (ramp_frames(v, acc_.data(), n, v.fade_vol256, to) == ramp_result::mixed &&
      (v.fade_left -= n) > 0) {
    v.fade_vol256 = to;
    return false;
  }
  v.sounding = false;
  v.fade_left = 0;
  return true;
}

void mixer::accumulate() {
  take_started(TickCount());
  for (sound* v = active_; v;) {
    sound* next = v->next;
    if (v->recycle_pending) {
      recycle(*v);
      v = next;
      continue;
    }
    const int32_t state = v->state.load(std::memory_order_acquire);
    bool finished = false;
    if (state == MIXER_STOPPED) {
      recycle(*v);
      v = next;
      continue;
    }
    if (state & MIXER_FINISHED) {
      // Stopped or replaced: cut mid-sound, it fades out first.
      finished = !v->sounding || fade_voice(*v);
    } else if (state & MIXER_PAUSED) {
      // Paused mid-sound: it fades out as a cut voice does, then holds its
      // place until it resumes, fading back in.
      if (v->sounding && fade_voice(*v)) v->resume_fade = true;
    } else {
      if (v->resume_fade || v->fade_left > 0) resume(*v);
      finished = mix_voice(*v);
    }
    if (finished) {
      if (v->temporary.load(std::memory_order_acquire)) {
        v->state.store(MIXER_STOPPED, std::memory_order_release);
        recycle(*v);
      } else {
        v->state.store(MIXER_FINISHED, std::memory_order_release);
      }
    }
    v = next;
  }
}

namespace {

int16_t to_output(int32_t a) {
  // Each entry holds 16 times the 16-bit level. Up to the knee, where the
  // limiter keeps the mix, the level passes as it is; above it the curve
  // bends (slope 1 at the knee, falling off as 1 / x^2) towards full scale
  // and never reaches it: the last guard against wrapping round.
  constexpr int64_t kKnee = 24576 * 16;            // three quarters of full scale
  constexpr int64_t kRoom = (32767 - 24576) * 16;  // from the knee to full scale
  const int64_t m = a < 0 ? -int64_t{a} : a;
  if (m <= kKnee) return static_cast<int16_t>(a >> 4);
  const int64_t over = m - kKnee;
  const auto level = static_cast<int16_t>((kKnee + kRoom * over / (over + kRoom)) >> 4);
  return a < 0 ? static_cast<int16_t>(-level) : level;
}

}  // namespace

void mixer::convert(int16_t* out) {
  for (int i = 0; i < block_samples_; ++i) {
    out[i] = to_output(acc_[i]);
    acc_[i] = 0;
  }
}

void mixer::mix_block(int16_t* out) {
  accumulate();
  limiter_.run(acc_.data(), block_samples_ / 2);
  convert(out);
  if (MixerTap* tap = output_tap().load(std::memory_order_acquire)) tap->Block(out, block_samples_);
}

audiodevice::audiodevice() = default;
audiodevice::~audiodevice() = default;

void audiodevice::make_mixer(int block_samples) {
  mixer_ = std::make_unique<mixer>(block_samples);
}

void audiodevice::mix_block(int16_t* out) {
  mixer_->mix_block(out);
}

int pulldevice::open() {
  make_mixer(block_samples_);
  return 0;
}

}  // namespace softmix

void MixerSetOutputTap(MixerTap* tap) {
  softmix::output_tap().store(tap, std::memory_order_release);
}
