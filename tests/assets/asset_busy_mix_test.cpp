// The loudest minute the game can make, mixed by the game's own mixer from the
// generated files at full sound and music volume: play music, the saucer loop,
// four shots a second each hitting a rock, thrust, cloak on and off, and a
// cleared level's bonus over the next stage's jingle. Its sums go 3 dB over
// full scale; the mixer turns the mix down ahead of such peaks, so no sample
// may reach full scale, and it must carry no DC.
//
// Set QK_BUSY_MIX_RAW to a path to keep the mix (16-bit stereo at 44100 Hz),
// as scripts/busy_mix_spectrogram.sh does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/mixer.h"
#include "tests/audio/mixer_fixture.h"

namespace {

constexpr int kBlock = MixerFixture::kBlock;
constexpr int kSeconds = 60;

class BusyMix : public MixerFixture {
 protected:
  BusyMix() { now_ = 5000; }

  MixerSample* Load(const char* file, bool loop) {
    const std::string path = std::string(QK_BINARY_DIR) + "/data/" + file;
    const std::shared_ptr<TAudioSample> s = LoadAudioSample(path);
    if (!s) return nullptr;
    const int channels = s->format == SF_STEREO16LE ? 2 : 1;
    MixerSample* m = MixerCreateSample(s->length, 16, channels, s->hertz, s->samples, loop ? 1 : 0);
    if (m) samples_.push_back(m);
    return m;
  }

  // As the game starts a sound: cued paused, volume set, un-paused.
  static int32_t Start(MixerSample* s, int32_t channel) {
    const int32_t h = MixerPlay(s, 1, channel);
    MixerSetVolume(h, 1.0f);
    MixerSetPaused(h, 0);
    return h;
  }
  // A one-shot: the game drops its channel at once and the voice plays on.
  static void Fire(MixerSample* s) { MixerFreeChannel(Start(s, 0)); }
};

TEST_F(BusyMix, TheLoudestMinuteStaysOffTheRailsWithoutDc) {
  MixerSample* music = Load("p_track.ogg", true);
  MixerSample* ufo = Load("ufoloop.ogg", true);
  MixerSample* shoot = Load("shoot.ogg", false);
  MixerSample* hit = Load("astrohit.ogg", false);
  MixerSample* thrust = Load("thrust.ogg", false);
  MixerSample* cloak = Load("cloak.ogg", false);
  MixerSample* stage = Load("stage.ogg", false);
  MixerSample* bonus = Load("bonus.ogg", false);
  for (MixerSample* s : {music, ufo, shoot, hit, thrust, cloak, stage, bonus})
    ASSERT_NE(s, nullptr);

  // Game frames at 60 Hz, each starting what the busiest play would start.
  auto frame_cues = [&](int f) {
    if (f == 0) {
      Start(music, MixerAllocChannel());
      Start(ufo, MixerAllocChannel());
    }
    if (f % 15 == 0) Fire(shoot);   // four shots a second
    if (f % 15 == 6) Fire(hit);     // each hits a rock close by
    if (f % 30 == 3) Fire(thrust);  // thrust tapped twice a second
    // Cloak on as soon as it may be, and its end 199 frames later.
    if (f % 201 == 10 || (f > 201 && f % 201 == 8)) Fire(cloak);
    if (f == 30 * 60) {  // a level cleared mid-minute
      Fire(bonus);
      Fire(stage);
    }
  };

  const char* keep = std::getenv("QK_BUSY_MIX_RAW");
  std::vector<int16_t> kept;
  const std::int64_t total_frames = std::int64_t{kSeconds} * 44100;
  std::vector<int16_t> block(kBlock);
  std::int64_t mixed = 0, clipped = 0, bent = 0, count = 0;
  int peak = 0;
  double sum[2] = {0, 0};
  int frame = 0;
  while (mixed < total_frames) {
    // Start every game frame due by the time this block begins.
    while (std::int64_t{frame} * 44100 / 60 <= mixed) {
      now_ = 5000 + static_cast<uint32_t>(std::int64_t{frame} * 1000 / 60);
      frame_cues(frame++);
    }
    now_ = 5000 + static_cast<uint32_t>(mixed * 1000 / 44100);
    device_->pull(block.data());
    for (int i = 0; i < kBlock; ++i) {
      const int v = block[i];
      clipped += (v >= 32767 || v <= -32768);
      bent += (v > 24576 || v < -24576);  // over the knee of the output curve
      peak = std::max(peak, std::abs(v));
      sum[i & 1] += v;
    }
    count += kBlock;
    mixed += kBlock / 2;
    if (keep) kept.insert(kept.end(), block.begin(), block.end());
  }

  if (keep) {
    FILE* f = std::fopen(keep, "wb");
    ASSERT_NE(f, nullptr) << keep;
    std::fwrite(kept.data(), sizeof(int16_t), kept.size(), f);
    std::fclose(f);
  }
  const double dc_left = sum[0] / static_cast<double>(count / 2) / 32768.0;
  const double dc_right = sum[1] / static_cast<double>(count / 2) / 32768.0;
  const std::string figures = "at full scale " + std::to_string(clipped) + " of " +
                              std::to_string(count) + " samples, over the knee " +
                              std::to_string(bent) + ", peak " + std::to_string(peak) +
                              ", DC left " + std::to_string(dc_left) + ", right " +
                              std::to_string(dc_right) + " of full scale";
  EXPECT_EQ(clipped, 0) << figures;
  EXPECT_LE(std::abs(dc_left), 0.002) << figures;
  EXPECT_LE(std::abs(dc_right), 0.002) << figures;
  std::printf("busy mix: %s\n", figures.c_str());
}

}  // namespace
