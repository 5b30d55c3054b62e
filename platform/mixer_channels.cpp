// The game's side of the mixer: the handle table, starting voices and the
// channel operations. Everything here runs on the game's thread.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/clock.h"
#include "platform/mixer_core.h"

namespace softmix {
namespace {

constexpr int kSlots = 4096;
constexpr uint32_t kGenerationStep = 4096;

struct slot {
  sound* voice = nullptr;
  int32_t next_free = 0;
  uint32_t generation = kGenerationStep;
  bool in_use = false;
};

struct mixer_state {
  std::unique_ptr<audiodevice> device;
  // Slot 0 heads the free list.
  std::unique_ptr<std::array<slot, kSlots>> slots;
  // Voices are made here and never freed while the mixer is open; they
  // circulate between the mixer and `spare`.
  std::vector<std::unique_ptr<sound>> voices;
  std::vector<sound*> spare;
  // Generations outlive a closed mixer, so a handle from before a reopen
  // never names a slot of the new one.
  std::array<uint32_t, kSlots> generations = [] {
    std::array<uint32_t, kSlots> g;
    g.fill(kGenerationStep);
    return g;
  }();
};

// Set once the state below is destroyed at exit: channel and sound objects
// held in globals may still be released after that, and must find nothing.
bool& state_gone() {
  static bool gone = false;
  return gone;
}

struct mixer_state_holder {
  mixer_state s;
  ~mixer_state_holder() { state_gone() = true; }
};

mixer_state& state() {
  static mixer_state_holder holder;
  return holder.s;
}

slot& slot_at(int i) {
  return (*state().slots)[i];
}

int32_t handle_of(int i) {
  return static_cast<int32_t>(slot_at(i).generation + i);
}

// The slot a handle names, or 0. A freed slot names nothing even before its
// generation moves on.
int slot_of(int32_t handle) {
  if (state_gone() || !state().slots) return 0;
  const int i = handle & (kSlots - 1);
  if (i == 0) return 0;
  const slot& s = slot_at(i);
  if (!s.in_use || (static_cast<uint32_t>(handle) & ~uint32_t{kSlots - 1}) != s.generation)
    return 0;
  return i;
}

int take_slot() {
  const int i = slot_at(0).next_free;
  if (i == 0) return 0;
  slot& s = slot_at(i);
  slot_at(0).next_free = s.next_free;
  s.generation += kGenerationStep;
  s.in_use = true;
  s.voice = nullptr;
  return i;
}

void free_slot(int i) {
  slot& s = slot_at(i);
  s.voice = nullptr;
  s.in_use = false;
  s.next_free = slot_at(0).next_free;
  slot_at(0).next_free = i;
}

sound* new_voice() {
  auto& g = state();
  sound* v;
  if (g.spare.empty()) {
    g.voices.push_back(std::make_unique<sound>());
    v = g.voices.back().get();
  } else {
    v = g.spare.back();
    g.spare.pop_back();
  }
  v->state.store(MIXER_FINISHED, std::memory_order_relaxed);
  v->temporary.store(false, std::memory_order_relaxed);
  v->rate.store(65536, std::memory_order_relaxed);
  v->target_rate.store(65536, std::memory_order_relaxed);
  v->volume.store(4096, std::memory_order_relaxed);
  v->target_volume.store(4096, std::memory_order_relaxed);
  v->pan.store(0, std::memory_order_relaxed);
  v->target_pan.store(0, std::memory_order_relaxed);
  v->depth.store(0, std::memory_order_relaxed);
  v->target_depth.store(0, std::memory_order_relaxed);
  v->played.store(0, std::memory_order_relaxed);
  v->smp = nullptr;
  v->handle = 0;
  v->queued = false;
  return v;
}

// The voice of a valid slot; an idle one is made on first use so that
// parameters set before anything plays are kept for the next start.
sound* voice_of(int i) {
  slot& s = slot_at(i);
  if (!s.voice) {
    s.voice = new_voice();
    s.voice->handle = handle_of(i);
  }
  return s.voice;
}

// No slot names `v` any more: it goes when it finishes, and at once when it
// never reached the mixer.
void let_go(sound* v) {
  v->temporary.store(true, std::memory_order_release);
  if (!v->queued) state().spare.push_back(v);
}

void mark_finished(sound* v) {
  int32_t s = v->state.load(std::memory_order_relaxed);
  while (s != MIXER_STOPPED &&
         !v->state.compare_exchange_weak(s, MIXER_FINISHED, std::memory_order_acq_rel)) {
  }
}

// Collects the voices the mixer is done with. Sample references are dropped
// here so that no memory is ever freed on the mixing thread.
void reap() {
  auto& g = state();
  if (!g.device) return;
  while (sound* v = g.device->get_mixer()->take_recycled()) {
    release_sample(v->smp);
    v->smp = nullptr;
    // Only the slot's own voice may free it: the slot may name a newer voice.
    const int i = slot_of(v->handle);
    if (i && slot_at(i).voice == v) free_slot(i);
    v->handle = 0;
    v->queued = false;
    g.spare.push_back(v);
  }
}

int16_t to_fixed16(float value, float scale, int lo, int hi) {
  const double v = std::trunc(static_cast<double>(value) * scale);
  if (!(v == v)) return 0;  // NaN
  return static_cast<int16_t>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace
}  // namespace softmix

using namespace softmix;

int MixerInit(std::unique_ptr<audiodevice> device) {
  if (state_gone()) return -1;
  MixerClose();
  if (!device) return -1;
  if (device->open() != 0) {
    device->close();
    return -1;
  }
  auto& g = state();
  g.slots = std::make_unique<std::array<slot, kSlots>>();
  for (int i = 0; i < kSlots; ++i) {
    slot_at(i).next_free = (i + 1) % kSlots;
    slot_at(i).generation = g.generations[i];
  }
  g.device = std::move(device);
  return 0;
}

void MixerClose() {
  if (state_gone()) return;
  auto& g = state();
  if (!g.device) return;
  g.device->close();
  g.device->get_mixer()->drain([](sound* v) {
    release_sample(v->smp);
    v->smp = nullptr;
  });
  for (int i = 0; i < kSlots; ++i) g.generations[i] = slot_at(i).generation;
  g.slots.reset();
  g.spare.clear();
  g.voices.clear();
  g.device.reset();
}

audiodevice* MixerDevice() {
  return state().device.get();
}

int32_t MixerAllocChannel() {
  if (!state().slots) return 0;
  const int i = take_slot();
  return i ? handle_of(i) : 0;
}

void MixerFreeChannel(int32_t handle) {
  const int i = slot_of(handle);
  if (!i) return;
  if (sound* v = slot_at(i).voice) let_go(v);
  free_slot(i);
}

int32_t MixerPlay(MixerSample* smp, int paused, int32_t handle) {
  if (state_gone()) return 0;
  auto& g = state();
  if (!g.device || !smp) return 0;
  reap();

  const bool given = handle != 0;
  sound* prev = nullptr;
  int i = 0;
  if (given) {
    // A stale handle starts nothing: that voice could never be reached.
    i = slot_of(handle);
    if (!i) return 0;
    prev = voice_of(i);
  } else {
    i = take_slot();
  }
  // A paused voice on no channel could never be un-paused or stopped.
  if (!i && paused) return 0;

  sound* v = new_voice();
  if (prev) {
    v->rate.store(prev->target_rate.load());
    v->target_rate.store(prev->target_rate.load());
    v->volume.store(prev->target_volume.load());
    v->target_volume.store(prev->target_volume.load());
    v->pan.store(prev->target_pan.load());
    v->target_pan.store(prev->target_pan.load());
    v->depth.store(prev->target_depth.load());
    v->target_depth.store(prev->target_depth.load());
  }
  MixerRetainSample(smp);
  v->smp = smp;
  v->state.store((smp->loop ? MIXER_LOOPING : MIXER_PLAYONCE) | (paused ? MIXER_PAUSED : 0));
  v->start_time = TickCount();
  v->temporary.store(!given);
  v->handle = i ? handle_of(i) : 0;
  if (!g.device->get_mixer()->start(v)) {
    // The output has stopped taking voices for 4095 starts: drop this one.
    release_sample(smp);
    v->smp = nullptr;
    g.spare.push_back(v);
    if (i && !given) free_slot(i);
    return 0;
  }
  v->queued = true;

  if (prev) {
    mark_finished(prev);
    let_go(prev);
  }
  if (!i) return 0;
  slot_at(i).voice = v;
  return handle_of(i);
}

void MixerStopChannel(int32_t handle) {
  const int i = slot_of(handle);
  if (!i) return;
  if (sound* v = slot_at(i).voice) {
    mark_finished(v);
    let_go(v);
  }
  free_slot(i);
}

void MixerSetPaused(int32_t handle, int paused) {
  const int i = slot_of(handle);
  if (!i) return;
  sound* v = voice_of(i);
  if (paused) {
    v->state.fetch_or(MIXER_PAUSED, std::memory_order_acq_rel);
  } else {
    // Releases the parameters set while paused together with the un-pause.
    v->state.fetch_and(~MIXER_PAUSED, std::memory_order_acq_rel);
  }
}

namespace {

// Paused (or idle) voices take new values at once: no ramp from the old ones
// when they start.
bool takes_values_at_once(const sound* v) {
  return !v->queued || (v->state.load(std::memory_order_acquire) & MIXER_PAUSED);
}

template <typename T>
void set_param(int32_t handle, std::atomic<T> sound::*current, std::atomic<T> sound::*target,
               T value) {
  const int i = slot_of(handle);
  if (!i) return;
  sound* v = voice_of(i);
  (v->*target).store(value, std::memory_order_relaxed);
  if (takes_values_at_once(v)) (v->*current).store(value, std::memory_order_relaxed);
}

}  // namespace

void MixerSetVolume(int32_t handle, float volume) {
  set_param(handle, &sound::volume, &sound::target_volume,
            to_fixed16(volume, 4096.0f, -32768, 32767));
}

void MixerSetPan(int32_t handle, float pan) {
  set_param(handle, &sound::pan, &sound::target_pan, to_fixed16(pan, 4096.0f, -4096, 4096));
}

void MixerSetDepth(int32_t handle, float depth) {
  set_param(handle, &sound::depth, &sound::target_depth, to_fixed16(depth, 4096.0f, -32768, 32767));
}

void MixerSetRate(int32_t handle, float rate) {
  // Backwards would read before the data.
  double r = std::trunc(static_cast<double>(rate) * 65536.0);
  if (!(r == r) || r < 0) r = 0;
  set_param(handle, &sound::rate, &sound::target_rate,
            static_cast<int32_t>(std::min(r, 2147483647.0)));
}

int32_t MixerChannelStatus(int32_t handle) {
  const int i = slot_of(handle);
  if (!i) return 0;
  const sound* v = slot_at(i).voice;
  return v ? v->state.load(std::memory_order_acquire) : 0;
}

int32_t MixerChannelPosition(int32_t handle) {
  const int i = slot_of(handle);
  if (!i) return 0;
  const sound* v = slot_at(i).voice;
  if (!v || !v->smp) return 0;
  const uint64_t played = v->played.load(std::memory_order_relaxed);
  return static_cast<int32_t>((played >> 32) / static_cast<uint64_t>(v->smp->channels));
}
