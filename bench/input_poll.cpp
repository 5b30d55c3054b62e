// What the input queries cost: every query drains SDL's queue first, and the
// game made a dozen of them per frame (recordings of versions 1 and 2 still
// replay so); a frame now reads its input whole, once.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/input.h"

namespace {

struct SDLSession {
  SDLSession() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    EnablePolledInput();
  }
};

void Session() {
  static SDLSession session;
}

void BM_KeyHitCountEmptyQueue(benchmark::State& state) {
  Session();
  for (auto _ : state) benchmark::DoNotOptimize(KeyHitCount(KEY_SPACE));
}
BENCHMARK(BM_KeyHitCountEmptyQueue);

void BM_DrainKeyEvents(benchmark::State& state) {
  Session();
  SDL_Event e{};
  e.key.keysym.scancode = SDL_SCANCODE_LCTRL;
  e.key.keysym.mod = KMOD_NUM;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < state.range(0); ++i) {
      e.type = (i & 1) ? SDL_KEYUP : SDL_KEYDOWN;
      SDL_PushEvent(&e);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(KeyHitCount(KEY_LCONTROL));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrainKeyEvents)->Arg(16)->Arg(256);

void BM_JoystickAxisNoDevice(benchmark::State& state) {
  Session();
  for (auto _ : state) benchmark::DoNotOptimize(JoystickAxisX(0));
}
BENCHMARK(BM_JoystickAxisNoDevice);

// A frame's whole reading at once, as the game now takes it: one drain, the
// key and mouse state, and one read of the first pad.
void BM_FrameReadingNoDevice(benchmark::State& state) {
  Session();
  for (auto _ : state) {
    benchmark::DoNotOptimize(TakeInputSnapshot());
    benchmark::DoNotOptimize(TakeJoystickSnapshot(0));
  }
}
BENCHMARK(BM_FrameReadingNoDevice);

}  // namespace

BENCHMARK_MAIN();
