// Synthesises the game's sound effects and music as Ogg Vorbis files.
// Usage: qk_soundgen <output dir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>

#include "tools/soundgen/effects.h"
#include "tools/soundgen/master.h"
#include "tools/soundgen/ogg_in.h"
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
    sfx::Mastering master;
  };
  using sfx::Target;
  // Effects are set by their loudest 400 ms against music at -20 LUFS: the
  // shot, heard several times a second, under the music; a hit clearly over
  // it; the jingles on top; the saucer a steady hum beside the music.
  const Item items[] = {
      {"shoot.ogg", sfx::Shoot, {1, false, Target::kMaxMomentary, -23}},
      {"astrohit.ogg", sfx::AstroHit, {1, false, Target::kMaxMomentary, -20}},
      {"stage.ogg", sfx::Stage, {1, false, Target::kMaxMomentary, -18}},
      {"bonus.ogg", sfx::Bonus, {1, false, Target::kMaxMomentary, -16}},
      {"cloak.ogg", sfx::Cloak, {1, false, Target::kMaxMomentary, -20}},
      {"thrust.ogg", sfx::Thrust, {1, false, Target::kMaxMomentary, -21}},
      {"ufoloop.ogg", sfx::UfoLoop, {1, true, Target::kMaxMomentary, -23}},
      {"t_track.ogg", sfx::TitleTrack, {2, true, Target::kIntegrated, sfx::kMusicLufs}},
      {"p_track.ogg", sfx::PlayTrack, {2, true, Target::kIntegrated, sfx::kMusicLufs}},
  };
  // Each file on its own thread: the two music loops dominate, and they
  // overlap on a two-core machine.
  std::vector<std::future<std::string>> jobs;
  for (const Item& it : items) {
    jobs.push_back(std::async(std::launch::async, [&dir, &it]() -> std::string {
      const auto t0 = std::chrono::steady_clock::now();
      const std::vector<float> made = it.make();
      const std::string path = dir + "/" + it.file;
      const int channels = it.master.channels;
      // Effects are short: spend bits on them. Music is long: keep it lean.
      const float quality = channels == 1 ? 0.5f : 0.3f;
      sfx::Mastering m = it.master;
      sfx::Loudness l;
      std::size_t frames = 0;
      double dc = 0;
      for (int attempt = 0;; ++attempt) {
        std::vector<float> samples = made;
        std::string error;
        if (!sfx::Master(samples, m, l, error)) return "!" + error;
        if (!sfx::WriteOgg(path, samples, channels, quality)) return "!cannot write";
        // Judge the file by what the game will decode from it.
        const std::vector<float> played = sfx::ReadOgg(path);
        if (played.empty()) return "!cannot read back";
        l = sfx::Measure(played, channels, m.loops);
        frames = played.size() / static_cast<std::size_t>(channels);
        double sum = 0;
        for (float v : played) sum += v;
        dc = sum / static_cast<double>(played.size());
        const double over = l.true_peak_db - sfx::kFileTruePeakDb;
        if (over <= 0) break;
        if (attempt == 3) {
          char msg[96];
          std::snprintf(msg, sizeof msg, "decodes to a true peak of %.2f dBTP", l.true_peak_db);
          return std::string("!") + msg;
        }
        m.max_true_peak_db -= over + 0.05;
      }
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      char line[200];
      std::snprintf(line, sizeof line,
                    "%-13s %6.2f s  %6.1f LUFS integrated  %6.1f LUFS max momentary  %5.1f dBTP"
                    "  DC %+.6f  %5.0f ms",
                    it.file, static_cast<double>(frames) / 44100.0, l.integrated, l.max_momentary,
                    l.true_peak_db, dc, ms);
      return line;
    }));
  }
  int status = 0;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const std::string line = jobs[i].get();
    if (line[0] == '!') {
      std::fprintf(stderr, "%s/%s: %s\n", dir.c_str(), items[i].file, line.c_str() + 1);
      status = 1;
    } else {
      std::printf("%s\n", line.c_str());
    }
  }
  return status;
}
