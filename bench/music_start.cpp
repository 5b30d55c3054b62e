// What starting a music track costs the game's frame: the whole-file load
// against the streamed load that play_music uses.
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <functional>
#include "game/shell/audio_cues.h"
#include "game/shell/globals.h"
#include "platform/audio.h"
#include "platform/mixer.h"
#include "platform/softmix_audio.h"
#include "tests/audio/ogg_encode.h"

namespace fs = std::filesystem;

namespace {

// CPU time of the calling thread alone, so work on the mixer's own threads is left out.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Cost {
  double wall_ms;
  double cpu_ms;  // of the calling (game) thread only
};

// Wall time and game-thread CPU time around one call of f.
Cost Measure(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = ThreadCpuMs();
  f();
  return {
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
      ThreadCpuMs() - cpu};
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("qk_music_bench_" + std::to_string(getpid()));
  fs::create_directories(dir / "data");
  const int seconds = 150;
  std::printf("encoding a %d s stereo 44.1 kHz track...\n", seconds);
  // Frame f, channel c: a 220 Hz tone wandering by 30 Hz, its phase shifted by c radians per
  // channel, plus a quieter 1320 Hz tone; the peak stays under 0.4.
  EncodeOgg((dir / "data" / "p_track.ogg").string(), 2, 44100, seconds * 44100, [](int f, int c) {
    const float t = f / 44100.0f;
    return 0.3f * std::sin(2 * 3.14159265f * (220.0f + 30 * std::sin(t)) * t + c) +
           0.1f * std::sin(2 * 3.14159265f * 1320.0f * t);
  });
  // Entering the scratch directory lets the track be found as data\p_track.ogg, relative to the
  // working directory.
  fs::current_path(dir);

  // A mixer that nobody pulls: the cost measured is the load, not the output.
  RegisterAudioDriver(TSoftMixAudioDriver::CreateWithDevice(
      "SoftMix Bench", [] { return std::make_unique<softmix::pulldevice>(1024); }));
  SetAudioDriver("SoftMix Bench");
  // Sets up game_sounds.music_channel, which the runs below stop between measurements.
  alloc_audio_channels();

  for (int run = 0; run < 3; ++run) {
    std::shared_ptr<TSound> full;
    const Cost whole = Measure([&] { full = LoadSoundResource("data\\p_track.ogg", 1); });
    // The whole-file copy is freed before the streamed start is measured.
    full.reset();
    const Cost start = Measure([] { play_music(2); });
    // A start while a track is already loaded and stopped, as a restart happens in play.
    const Cost restart = Measure([] {
      game_sounds.music_channel->Stop();
      play_music(2);
    });
    std::printf(
        "run %d (wall / game-thread CPU): whole-file load %.1f / %.1f ms, play_music %.1f / %.1f "
        "ms, stop + play_music %.1f / %.1f ms\n",
        run, whole.wall_ms, whole.cpu_ms, start.wall_ms, start.cpu_ms, restart.wall_ms,
        restart.cpu_ms);
    // Each run begins with the music stopped.
    game_sounds.music_channel->Stop();
  }
  ShutdownAudio();
  // Leaves the scratch directory before removing it.
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  return 0;
}
