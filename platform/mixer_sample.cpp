// Sample objects: the mixer's own copy of the PCM data with the guard frame,
// shared between their creator, a feeding thread and the voices playing them.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/mixer_core.h"

namespace softmix {
namespace {

// Above this a length is a corrupt header, not a sound (about 6 hours at 44.1 kHz).
constexpr int64_t kMaxFrames = int64_t{1} << 30;

sample* make_sample(int length, int bits, int channels, int hertz, int loop, bool clear) {
  if (length < 0 || length >= kMaxFrames || (bits != 8 && bits != 16) ||
      (channels != 1 && channels != 2) || hertz <= 0) {
    return nullptr;
  }
  auto s = std::make_unique<sample>();
  s->rate = hertz;
  s->channels = channels;
  s->bits = bits;
  s->bytes_per_frame = channels * bits / 8;
  s->loop = loop != 0;
  s->length.store(length, std::memory_order_relaxed);
  const size_t bytes = (static_cast<size_t>(length) + 1) * s->bytes_per_frame;
  s->data.reset(new (std::nothrow) uint8_t[bytes]);
  if (!s->data) return nullptr;
  // Silence for 8-bit data is 128, not 0. A growing sample is only read where
  // it was written, and clearing minutes of music would stall the caller.
  if (clear) std::memset(s->data.get(), bits == 8 ? 128 : 0, bytes);
  return s.release();
}

// The guard frame repeats the first frame of a looping sample and the last
// frame of any other, so the interpolation at the end stays continuous.
void write_guard(sample& s, int length) {
  uint8_t* guard = s.data.get() + static_cast<size_t>(length) * s.bytes_per_frame;
  if (length == 0) return;  // stays silent
  const uint8_t* from = s.loop ? s.data.get() : guard - s.bytes_per_frame;
  std::memcpy(guard, from, s.bytes_per_frame);
}

}  // namespace

void release_sample(sample* s) {
  if (s && s->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete s;
}

}  // namespace softmix

using softmix::sample;

MixerSample* MixerCreateSample(int length, int bits, int channels, int hertz, const void* data,
                               int loop) {
  sample* s = softmix::make_sample(length, bits, channels, hertz, loop, !data);
  if (!s) return nullptr;
  if (data) std::memcpy(s->data.get(), data, static_cast<size_t>(length) * s->bytes_per_frame);
  if (data && length == 0) std::memset(s->data.get(), bits == 8 ? 128 : 0, s->bytes_per_frame);
  softmix::write_guard(*s, length);
  s->ready.store(length, std::memory_order_relaxed);
  s->complete.store(true, std::memory_order_release);
  return s;
}

void MixerFreeSample(MixerSample* sample) {
  softmix::release_sample(sample);
}

MixerSample* MixerCreateGrowingSample(int length, int bits, int channels, int hertz, int loop) {
  return softmix::make_sample(length, bits, channels, hertz, loop, false);
}

void MixerRetainSample(MixerSample* sample) {
  if (sample) sample->refs.fetch_add(1, std::memory_order_relaxed);
}

int MixerSampleAppend(MixerSample* s, const void* frames, int count) {
  if (!s || !frames || count <= 0 || s->complete.load(std::memory_order_acquire)) return 0;
  const int ready = s->ready.load(std::memory_order_relaxed);
  const int take = std::min(count, s->length.load(std::memory_order_relaxed) - ready);
  if (take <= 0) return 0;
  std::memcpy(s->data.get() + static_cast<size_t>(ready) * s->bytes_per_frame, frames,
              static_cast<size_t>(take) * s->bytes_per_frame);
  // Publishes the frames before the mixer may read them.
  s->ready.store(ready + take, std::memory_order_release);
  return take;
}

void MixerSampleFinish(MixerSample* s) {
  if (!s || s->complete.load(std::memory_order_acquire)) return;
  const int ready = s->ready.load(std::memory_order_relaxed);
  softmix::write_guard(*s, ready);
  s->length.store(ready, std::memory_order_relaxed);
  s->complete.store(true, std::memory_order_release);
}

int MixerSampleUsers(MixerSample* s) {
  return s ? s->refs.load(std::memory_order_acquire) : 0;
}

int MixerSampleLength(MixerSample* s) {
  return s ? s->length.load(std::memory_order_acquire) : 0;
}

bool MixerSampleComplete(MixerSample* s) {
  return s && s->complete.load(std::memory_order_acquire);
}
