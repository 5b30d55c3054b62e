// Synthesises the game's sound effects and music as Ogg Vorbis files.
// Usage: qk_soundgen <output dir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>

#include "tools/soundgen/effects.h"
#include "tools/soundgen/ogg_out.h"
#include "tools/soundgen/tracks.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output dir>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  struct Item {
    const char* file;
    std::function<std::vector<float>()> make;
    int channels;
  };
  const Item items[] = {
      {"shoot.ogg", sfx::Shoot, 1},       {"astrohit.ogg", sfx::AstroHit, 1},
      {"stage.ogg", sfx::Stage, 1},       {"bonus.ogg", sfx::Bonus, 1},
      {"cloak.ogg", sfx::Cloak, 1},       {"thrust.ogg", sfx::Thrust, 1},
      {"ufoloop.ogg", sfx::UfoLoop, 1},   {"t_track.ogg", sfx::TitleTrack, 2},
      {"p_track.ogg", sfx::PlayTrack, 2},
  };
  // Each file on its own thread: the two music loops dominate, and they
  // overlap on a two-core machine.
  std::vector<std::future<std::string>> jobs;
  for (const Item& it : items) {
    jobs.push_back(std::async(std::launch::async, [&dir, &it]() -> std::string {
      const auto t0 = std::chrono::steady_clock::now();
      const std::vector<float> samples = it.make();
      // Effects are short: spend bits on them. Music is long: keep it lean.
      const float quality = it.channels == 1 ? 0.5f : 0.3f;
      if (!sfx::WriteOgg(dir + "/" + it.file, samples, it.channels, quality)) return {};
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      char line[96];
      std::snprintf(line, sizeof line, "%-13s %6.2f s  %5.0f ms", it.file,
                    static_cast<double>(samples.size()) / it.channels / 44100.0, ms);
      return line;
    }));
  }
  int status = 0;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const std::string line = jobs[i].get();
    if (line.empty()) {
      std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), items[i].file);
      status = 1;
    } else {
      std::printf("%s\n", line.c_str());
    }
  }
  return status;
}
