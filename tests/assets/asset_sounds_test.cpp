// The generated sounds in the build's data directory: they decode, run at
// 44100 Hz, last about as long as their use needs, end quietly when they are
// one-shots and run into their own start when they loop.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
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

struct Expected {
  const char* file;
  double min_s, max_s;
  bool loops;
};

const Expected kSounds[] = {
    {"shoot.ogg", 0.1, 0.5, false},    {"astrohit.ogg", 0.5, 2.0, false},
    {"stage.ogg", 1.0, 3.0, false},    {"bonus.ogg", 1.5, 4.0, false},
    {"cloak.ogg", 0.5, 2.0, false},    {"thrust.ogg", 0.2, 1.0, false},
    {"ufoloop.ogg", 0.5, 3.0, true},   {"t_track.ogg", 20.0, 40.0, true},
    {"p_track.ogg", 20.0, 40.0, true},
};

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

TEST(AssetSounds, OneShotsFadeOutInsteadOfStoppingDead) {
  for (const Expected& e : kSounds) {
    if (e.loops) continue;
    SCOPED_TRACE(e.file);
    Decoded d;
    ASSERT_TRUE(Decode(DataPath(e.file), d));
    const std::size_t last_5ms = static_cast<std::size_t>(0.005 * 44100) * d.channels;
    ASSERT_GT(d.samples.size(), last_5ms);
    EXPECT_LT(d.Peak(d.samples.size() - last_5ms, d.samples.size()), 32768 / 50);
    // Nor does anything start with a jump from silence.
    EXPECT_LT(d.Peak(0, static_cast<std::size_t>(d.channels)), 32768 / 50);
  }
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
