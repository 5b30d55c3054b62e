// CPU cost of mixing one second of output (44100 stereo frames) with N voices
// playing 16-bit mono or stereo loops at a rate other than 1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mixer.h"

namespace {

// Counted in 16-bit samples: a pull fills kBlock samples, which is kBlock / 2 stereo frames, so
// 512 frames a pull.
constexpr int kBlock = 1024;
// Rounds up so a second is fully covered: 44100 / 512 is about 86.1, giving 87 pulls, 44544
// frames.
constexpr int kBlocksPerSecond = (44100 + kBlock / 2 - 1) / (kBlock / 2);

void MixOneSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const int channels = static_cast<int>(state.range(1));
  auto device = std::make_unique<softmix::pulldevice>(kBlock);
  softmix::pulldevice* pull = device.get();
  MixerInit(std::move(device));

  // Two seconds of source, so a loop wraps every 1.8 s or sooner at rates of 1.1 and above.
  constexpr int kFrames = 2 * 44100;
  std::vector<int16_t> data(static_cast<size_t>(kFrames) * channels);
  uint32_t noise = 12345;
  for (auto& v : data) {
    noise = noise * 1664525u + 1013904223u;
    // The top 12 bits of the generator, so samples run from 0 to 4095.
    v = static_cast<int16_t>(noise >> 20);
  }
  MixerSample* sample = MixerCreateSample(kFrames, 16, channels, 44100, data.data(), 1);
  for (int i = 0; i < voices; ++i) {
    const int32_t h = MixerPlay(sample, 1, 0);
    // Rates spread from 1.1 upward, e.g. 128 voices reach 2.37, and pans run from -1 to just under
    // 1 (for one voice, hard left).
    MixerSetRate(h, 1.1f + 0.01f * i);
    MixerSetVolume(h, 0.2f);
    MixerSetPan(h, -1.0f + 2.0f * i / voices);
    MixerSetPaused(h, 0);
  }
  std::vector<int16_t> out(kBlock);
  for (int i = 0; i < 4; ++i) pull->pull(out.data());  // past the start delay

  for (auto _ : state) {
    for (int b = 0; b < kBlocksPerSecond; ++b) pull->pull(out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::to_string(voices) + (channels == 2 ? " stereo" : " mono") +
                 " voices, time = CPU per second of output");
  // The mixer is closed before the sample its voices play is freed.
  MixerClose();
  MixerFreeSample(sample);
}

BENCHMARK(MixOneSecond)
    ->ArgsProduct({{1, 8, 32, 128}, {1, 2}})
    ->ArgNames({"voices", "channels"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
