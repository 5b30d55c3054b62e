// The generated sounds in the build's data directory: they decode, run at
// 44100 Hz, last about as long as their use needs, start and end at silence
// when they are one-shots, run into their own start when they loop, carry no
// DC and sit at the loudness their role asks for.
#include <ebur128.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace {

struct Decoded {
  int channels = 0;
  long rate = 0;
  std::int64_t frames = 0;     // as the stream header declares
  std::vector<short> samples;  // interleaved, as decoded
  int Peak(std::size_t from, std::size_t to) const {
    int m = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i)
      m = std::max(m, std::abs(samples[i]));
    return m;
  }
};

bool Decode(const std::string& path, Decoded& out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* vi = ov_info(&vf, -1);
  out.channels = vi->channels;
  out.rate = vi->rate;
  out.frames = ov_pcm_total(&vf, -1);
  char buf[8192];
  int section = 0;
  for (;;) {
    const long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    const short* s = reinterpret_cast<const short*>(buf);
    out.samples.insert(out.samples.end(), s, s + n / 2);
  }
  ov_clear(&vf);
  return true;
}

// Music is set by its integrated loudness; an effect by its loudest 400 ms
// (momentary loudness), which is what a player hears of a short sound.
enum class Measure { kIntegrated, kMaxMomentary };

struct Expected {
  const char* file;
  double min_s, max_s;
  bool loops;
  Measure measure;
  double lufs;  // within 1 LU
};

const Expected kSounds[] = {
    {"shoot.ogg", 0.1, 0.5, false, Measure::kMaxMomentary, -23},
    {"astrohit.ogg", 0.5, 2.0, false, Measure::kMaxMomentary, -20},
    {"stage.ogg", 1.0, 3.0, false, Measure::kMaxMomentary, -18},
    {"bonus.ogg", 1.5, 4.0, false, Measure::kMaxMomentary, -16},
    {"cloak.ogg", 0.5, 2.0, false, Measure::kMaxMomentary, -20},
    {"thrust.ogg", 0.2, 1.0, false, Measure::kMaxMomentary, -21},
    {"ufoloop.ogg", 0.5, 3.0, true, Measure::kMaxMomentary, -23},
    {"t_track.ogg", 20.0, 40.0, true, Measure::kIntegrated, -20},
    {"p_track.ogg", 20.0, 40.0, true, Measure::kIntegrated, -20},
};

struct Loudness {
  double integrated = -HUGE_VAL, max_momentary = -HUGE_VAL, true_peak_db = 0;
};

// EBU R 128 through libebur128. The momentary reading is taken every 25 ms
// over everything the sound makes: a loop runs on into its own start, a
// one-shot into silence.
Loudness MeasureLoudness(const Decoded& d, bool loops) {
  const std::size_t ch = static_cast<std::size_t>(d.channels);
  ebur128_state* st = ebur128_init(static_cast<unsigned>(d.channels), 44100,
                                   EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK);
  Loudness out;
  auto feed = [&](const short* frames, std::size_t count) {
    for (std::size_t at = 0; at < count; at += 44100 / 40) {
      const std::size_t n = std::min<std::size_t>(44100 / 40, count - at);
      ebur128_add_frames_short(st, frames + at * ch, n);
      double m = -HUGE_VAL;
      if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS)
        out.max_momentary = std::max(out.max_momentary, m);
    }
  };
  const std::size_t frames = d.samples.size() / ch, window = 44100 * 4 / 10;
  feed(d.samples.data(), frames);
  ebur128_loudness_global(st, &out.integrated);
  double peak = 0;
  for (unsigned c = 0; c < ch; ++c) {
    double p = 0;
    ebur128_true_peak(st, c, &p);
    peak = std::max(peak, p);
  }
  out.true_peak_db = 20.0 * std::log10(std::max(peak, 1e-9));
  const std::vector<short> silence(window * ch, 0);
  for (std::size_t left = window; left > 0;) {
    const std::size_t n = std::min(left, frames);
    feed(loops ? d.samples.data() : silence.data(), n);
    left -= n;
  }
  ebur128_destroy(&st);
  return out;
}

std::string DataPath(const char* file) {
  return std::string(QK_BINARY_DIR) + "/data/" + file;
}

TEST(AssetSounds, EachDecodesAt44100HzWithItsLength) {
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.file);
    Decoded d;
    ASSERT_TRUE(Decode(DataPath(e.file), d));
    EXPECT_EQ(d.rate, 44100);
    EXPECT_TRUE(d.channels == 1 || d.channels == 2);
    const double seconds = static_cast<double>(d.frames) / 44100.0;
    EXPECT_GE(seconds, e.min_s);
    EXPECT_LE(seconds, e.max_s);
    // The header's length is what a looping player trusts: it must match the data.
    EXPECT_EQ(static_cast<std::int64_t>(d.samples.size()), d.frames * d.channels);
    EXPECT_GT(d.Peak(0, d.samples.size()), 32768 / 5) << "too quiet to be heard";
  }
}

TEST(AssetSounds, OneShotsStartAndEndAtSilence) {
  for (const Expected& e : kSounds) {
    if (e.loops) continue;
    SCOPED_TRACE(e.file);
    Decoded d;
    ASSERT_TRUE(Decode(DataPath(e.file), d));
    const std::size_t n = d.samples.size(), ch = static_cast<std::size_t>(d.channels);
    const std::size_t last_5ms = static_cast<std::size_t>(0.005 * 44100) * ch;
    ASSERT_GT(n, last_5ms);
    EXPECT_LT(d.Peak(n - last_5ms, n), 32768 / 50);
    // Nor does anything start with a jump from silence.
    EXPECT_LT(d.Peak(0, ch), 32768 / 50);
    // The first and last 2 ms stay under -40 dBFS: no click as a voice
    // comes in or goes away.
    const std::size_t two_ms = 88 * ch;
    const int quiet = static_cast<int>(32768 * std::pow(10.0, -40.0 / 20.0));
    EXPECT_LT(d.Peak(0, two_ms), quiet) << "first 2 ms";
    EXPECT_LT(d.Peak(n - two_ms, n), quiet) << "last 2 ms";
  }
}

TEST(AssetSounds, NoneCarriesADcOffset) {
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.file);
    Decoded d;
    ASSERT_TRUE(Decode(DataPath(e.file), d));
    const std::size_t ch = static_cast<std::size_t>(d.channels);
    for (std::size_t c = 0; c < ch; ++c) {
      double sum = 0;
      for (std::size_t i = c; i < d.samples.size(); i += ch) sum += d.samples[i];
      const double dc = sum / static_cast<double>(d.samples.size() / ch) / 32768.0;
      EXPECT_LE(std::abs(dc), 0.002) << "channel " << c << ": DC " << dc << " of full scale";
    }
  }
}

TEST(AssetSounds, EachSitsAtTheLoudnessOfItsRoleWithHeadroom) {
  double shoot = 0, hit = 0, bonus = 0, music = -HUGE_VAL;
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.file);
    Decoded d;
    ASSERT_TRUE(Decode(DataPath(e.file), d));
    const Loudness l = MeasureLoudness(d, e.loops);
    const double level = e.measure == Measure::kIntegrated ? l.integrated : l.max_momentary;
    EXPECT_NEAR(level, e.lufs, 1.0)
        << (e.measure == Measure::kIntegrated ? "integrated" : "max momentary")
        << " loudness, LUFS";
    EXPECT_LE(l.true_peak_db, -6.0) << "true peak, dBTP";
    std::printf("%-13s %6.1f LUFS integrated %6.1f LUFS max momentary %6.1f dBTP\n", e.file,
                l.integrated, l.max_momentary, l.true_peak_db);
    const std::string name = e.file;
    if (name == "shoot.ogg") shoot = level;
    if (name == "astrohit.ogg") hit = level;
    if (name == "bonus.ogg") bonus = level;
    if (e.measure == Measure::kIntegrated) music = std::max(music, level);
  }
  // Fired several times a second, the shot must not cover the hits; the
  // bonus is news and stands out over the music.
  EXPECT_LT(shoot + 2, hit);
  EXPECT_GT(bonus, music + 2);
}

TEST(AssetSounds, LoopsJoinTheirEndToTheirStartWithoutAJump) {
  for (const Expected& e : kSounds) {
    if (!e.loops) continue;
    SCOPED_TRACE(e.file);
    Decoded d;
    ASSERT_TRUE(Decode(DataPath(e.file), d));
    const std::size_t n = d.samples.size(), ch = static_cast<std::size_t>(d.channels);
    ASSERT_GT(n, 4 * ch);
    for (std::size_t c = 0; c < ch; ++c) {
      // The step across the seam, against the largest step the sound takes
      // in its first and last milliseconds: a seam may not stand out.
      const int seam = std::abs(d.samples[c] - d.samples[n - ch + c]);
      int local = 0;
      const std::size_t span = 44 * ch;
      for (std::size_t i = c + ch; i < span; i += ch) {
        local = std::max(local, std::abs(d.samples[i] - d.samples[i - ch]));
        local = std::max(local, std::abs(d.samples[n - i] - d.samples[n - i - ch]));
      }
      EXPECT_LE(seam, std::max(2 * local, 32768 / 100)) << "channel " << c;
      EXPECT_LT(seam, 32768 / 20) << "channel " << c;
    }
  }
}

TEST(AssetSounds, TheGamesOwnLoaderReadsEveryFileWhole) {
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.file);
    Decoded d;
    ASSERT_TRUE(Decode(DataPath(e.file), d));
    const std::shared_ptr<TAudioSample> sample = LoadAudioSample(DataPath(e.file));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->hertz, 44100);
    EXPECT_EQ(sample->format, d.channels == 1 ? SF_MONO16LE : SF_STEREO16LE);
    EXPECT_EQ(sample->length, d.frames);
  }
}

}  // namespace
