// The block mix driven by hand under a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/mixer.h"
#include "tests/audio/mixer_fixture.h"

namespace {

constexpr int kBlock = MixerFixture::kBlock;  // 512 frames
constexpr int kFrames = kBlock / 2;
constexpr int kDelayFrames = 882;  // 20 ms at 44100 Hz
constexpr int kLoopFadeIn = 220;   // 5 ms: a loop starts mid-waveform
// The mix reaches the output this many frames after it is mixed, so that the
// limiter sees peaks coming; starts are mixed as much sooner, changes are
// heard as much later.
constexpr int kHeldBack = 64;

struct Frame {
  int left;
  int right;
};

class MixerTest : public MixerFixture {
 protected:
  // Pulls `blocks` blocks and returns them as frames.
  std::vector<Frame> Pull(int blocks) {
    std::vector<Frame> out;
    std::vector<int16_t> block(kBlock);
    for (int b = 0; b < blocks; ++b) {
      device_->pull(block.data());
      for (int i = 0; i < kBlock; i += 2) out.push_back({block[i], block[i + 1]});
    }
    return out;
  }

  MixerSample* Keep(MixerSample* s) {
    EXPECT_NE(s, nullptr);
    samples_.push_back(s);
    return s;
  }
  MixerSample* Constant16(int frames, int16_t value, int loop = 0) {
    std::vector<int16_t> data(frames, value);
    return Keep(MixerCreateSample(frames, 16, 1, 44100, data.data(), loop));
  }
};

int FirstSounding(const std::vector<Frame>& frames, bool left) {
  for (size_t i = 0; i < frames.size(); ++i) {
    if ((left ? frames[i].left : frames[i].right) != 0) return static_cast<int>(i);
  }
  return -1;
}

int CountSounding(const std::vector<Frame>& frames) {
  int n = 0;
  for (const Frame& f : frames) n += (f.left != 0 || f.right != 0);
  return n;
}

TEST_F(MixerTest, OneShotPlaysOnceAfterTheStartDelayAndReportsFinished) {
  MixerSample* s = Constant16(1000, 1234);
  const int32_t channel = MixerAllocChannel();
  ASSERT_NE(channel, 0);
  EXPECT_EQ(MixerPlay(s, 0, channel), channel);
  EXPECT_EQ(MixerChannelStatus(channel), MIXER_PLAYONCE);

  const auto out = Pull(8);
  EXPECT_EQ(FirstSounding(out, true), kDelayFrames);
  EXPECT_EQ(CountSounding(out), 1000);
  for (int i = kDelayFrames; i < kDelayFrames + 1000; ++i) {
    ASSERT_EQ(out[i].left, 1234) << i;
    ASSERT_EQ(out[i].right, 1234) << i;
  }
  EXPECT_EQ(MixerChannelStatus(channel), MIXER_FINISHED);
  EXPECT_EQ(MixerChannelPosition(channel), 1000);
}

TEST_F(MixerTest, LoopsFadeInOverFiveMillisecondsWhileOneShotsStartAsTheyAre) {
  // A loop's first frame is wherever its waveform is: it rises from silence.
  // Our one-shots start at silence and are played from their first frame.
  for (int loop : {1, 0}) {
    const int32_t h = MixerPlay(Constant16(2000, 8000, loop), 0, 0);
    const auto out = Pull(4);
    ASSERT_EQ(FirstSounding(out, true), kDelayFrames + loop);
    if (!loop) {
      EXPECT_EQ(out[kDelayFrames].left, 8000);
    } else {
      for (int i = 1; i <= kLoopFadeIn; ++i) {
        const int step = out[kDelayFrames + i].left - out[kDelayFrames + i - 1].left;
        ASSERT_GE(step, 0) << i;
        ASSERT_LE(step, 8000 / kLoopFadeIn + 2) << i;
      }
      EXPECT_EQ(out[kDelayFrames + kLoopFadeIn].left, 8000);
    }
    MixerStopChannel(h);
    Pull(2);
  }
}

TEST_F(MixerTest, VoiceWithoutChannelFinishesAfterItsSoundIsFreed) {
  std::vector<int16_t> data(300, -500);
  MixerSample* s = MixerCreateSample(300, 16, 1, 44100, data.data(), 0);
  const int32_t handle = MixerPlay(s, 0, 0);
  ASSERT_NE(handle, 0);
  MixerFreeSample(s);  // the voice keeps its own reference
  const auto out = Pull(4);
  EXPECT_EQ(CountSounding(out), 300);
  EXPECT_EQ(MixerChannelStatus(handle), 0);  // temporary: recycled when done
  // Its voice and slot are reused by the next start; the old handle reaches nothing.
  const int32_t next = MixerPlay(Constant16(10, 1), 1, 0);
  EXPECT_NE(next, 0);
  EXPECT_EQ(MixerChannelStatus(handle), 0);
}

TEST_F(MixerTest, LoopingVoiceWrapsWithoutAClick) {
  // Four periods of a cosine; played at a rate with a fraction so the wrap
  // falls between samples and the guard frame is interpolated.
  constexpr int kLen = 400;
  constexpr double kAmp = 8000;
  std::vector<int16_t> data(kLen);
  for (int i = 0; i < kLen; ++i)
    data[i] = static_cast<int16_t>(std::lround(kAmp * std::cos(2 * M_PI * i / 100)));
  MixerSample* s = Keep(MixerCreateSample(kLen, 16, 1, 44100, data.data(), 1));
  const int32_t h = MixerPlay(s, 1, 0);
  MixerSetRate(h, 1.37f);
  MixerSetPaused(h, 0);
  EXPECT_EQ(MixerChannelStatus(h), MIXER_LOOPING);

  const auto out = Pull(12);  // about 11 loops
  const double step = std::trunc(1.37f * 65536.0) / 65536.0;
  for (size_t k = kDelayFrames + kLoopFadeIn; k < out.size(); ++k) {
    const double ideal = kAmp * std::cos(2 * M_PI * (k - kDelayFrames) * step / 100);
    ASSERT_NEAR(out[k].left, ideal, 12) << "frame " << k;
  }
  EXPECT_EQ(MixerChannelStatus(h), MIXER_LOOPING);
}

TEST_F(MixerTest, CuedVoiceStartsAtTheVolumeSetWhilePaused) {
  for (bool mixed_while_paused : {false, true}) {
    MixerSample* s = Constant16(2000, 8000);
    const int32_t h = MixerPlay(s, 1, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(MixerChannelStatus(h), MIXER_PLAYONCE | MIXER_PAUSED);
    if (mixed_while_paused) {
      EXPECT_EQ(CountSounding(Pull(3)), 0);
    }
    MixerSetVolume(h, 0.5f);
    MixerSetPaused(h, 0);
    const auto out = Pull(8);
    const int first = FirstSounding(out, true);
    ASSERT_GE(first, 0);
    for (int i = first; i < first + 2000; ++i) ASSERT_EQ(out[i].left, 4000) << i;
    MixerStopChannel(h);
  }
}

TEST_F(MixerTest, VolumeChangeRampsAcrossOneBlock) {
  const int32_t h = MixerPlay(Constant16(100, 8000, 1), 0, 0);
  auto out = Pull(3);
  ASSERT_EQ(out.back().left, 8000);

  MixerSetVolume(h, 0.0f);
  out = Pull(2);
  for (int i = 0; i <= kHeldBack; ++i) ASSERT_GE(out[i].left, 7900) << i;
  EXPECT_NEAR(out[kHeldBack + kFrames / 2].left, 4000, 50);
  EXPECT_LE(out[kHeldBack + kFrames - 1].left, 100);
  for (int i = 1; i < kHeldBack + kFrames; ++i) ASSERT_LE(out[i].left, out[i - 1].left) << i;
  for (int i = kHeldBack + kFrames; i < 2 * kFrames; ++i) ASSERT_EQ(out[i].left, 0) << i;
  EXPECT_EQ(MixerChannelStatus(h), MIXER_LOOPING);  // silent, still playing
}

TEST_F(MixerTest, VoiceCutMidSoundFadesOutWithoutAStep) {
  // A sine of 100-frame periods (441 Hz); four blocks in, a voice started at
  // 20 ms has played 1166 frames and stands at 0.84 of its peak, falling.
  constexpr int kAmp = 16000;
  constexpr int kCutAt = 4 * kFrames;
  constexpr int kFadeFrames = kLoopFadeIn;  // as long as a fade-in
  // The steepest the sine itself moves in a frame, plus what a 5 ms fade adds.
  const int bound = static_cast<int>(2 * M_PI * kAmp / 100) + kAmp / kFadeFrames + 2;
  std::vector<int16_t> mono(400), stereo(800);
  for (int i = 0; i < 400; ++i) {
    const double v = std::sin(2 * M_PI * i / 100);
    mono[i] = static_cast<int16_t>(std::lround(kAmp * v));
    stereo[2 * i] = mono[i];
    stereo[2 * i + 1] = static_cast<int16_t>(std::lround(-kAmp / 2 * v));
  }
  const struct {
    const char* name;
    int channels;
    const void* data;
    bool replace;  // the next sound on the same channel, else a stop
  } cases[] = {
      {"mono, stopped", 1, mono.data(), false},
      {"mono, replaced", 1, mono.data(), true},
      {"stereo, stopped", 2, stereo.data(), false},
      {"stereo, replaced", 2, stereo.data(), true},
  };
  for (const auto& c : cases) {
    MixerSample* s = Keep(MixerCreateSample(400, 16, c.channels, 44100, c.data, 1));
    const int32_t h = MixerAllocChannel();
    MixerPlay(s, 0, h);
    auto out = Pull(4);
    ASSERT_GT(std::abs(out.back().left), kAmp / 2) << c.name << ": not cut mid-wave";
    if (c.replace) {
      EXPECT_EQ(MixerPlay(s, 0, h), h);
    } else {
      MixerStopChannel(h);
    }
    const auto after = Pull(4);
    out.insert(out.end(), after.begin(), after.end());

    int steepest = 0;
    for (size_t i = 1; i < out.size(); ++i) {
      steepest = std::max({steepest, std::abs(out[i].left - out[i - 1].left),
                           std::abs(out[i].right - out[i - 1].right)});
    }
    EXPECT_LE(steepest, bound) << c.name;
    // Only the cut voice's last 5 ms differ: silence after them, and the next
    // sound starts 20 ms after its start call as always.
    const int next = kCutAt + (c.replace ? kDelayFrames : static_cast<int>(out.size()) - kCutAt);
    EXPECT_NE(out[kCutAt + kHeldBack].left, 0) << c.name;
    for (int i = kCutAt + kHeldBack + kFadeFrames; i < next; ++i) {
      ASSERT_EQ(out[i].left, 0) << c.name << " frame " << i;
      ASSERT_EQ(out[i].right, 0) << c.name << " frame " << i;
    }
    if (c.replace) {
      // Past the loop's own 5 ms fade-in, a quarter period on.
      EXPECT_EQ(out[next + kFadeFrames + 5].left, kAmp) << c.name;
    }
    MixerStopChannel(h);
    Pull(2);
  }
}

TEST_F(MixerTest, PausedMidSoundAVoiceFadesOutHoldsItsPlaceAndFadesBackIn) {
  // A looping sine, as the music is paused while the game is in the
  // background: no step when it stops, none when it goes on.
  constexpr int kAmp = 16000;
  std::vector<int16_t> sine(400);
  for (int i = 0; i < 400; ++i)
    sine[i] = static_cast<int16_t>(std::lround(kAmp * std::sin(2 * M_PI * i / 100)));
  MixerSample* s = Keep(MixerCreateSample(400, 16, 1, 44100, sine.data(), 1));
  const int32_t h = MixerAllocChannel();
  MixerPlay(s, 0, h);
  auto out = Pull(4);
  ASSERT_GT(std::abs(out.back().left), kAmp / 2);
  MixerSetPaused(h, 1);
  EXPECT_EQ(MixerChannelStatus(h), MIXER_LOOPING | MIXER_PAUSED);
  const auto paused = Pull(3);
  for (int i = kHeldBack + kLoopFadeIn; i < static_cast<int>(paused.size()); ++i)
    ASSERT_EQ(paused[i].left, 0) << "paused, frame " << i;
  MixerSetPaused(h, 0);
  const auto resumed = Pull(4);
  out.insert(out.end(), paused.begin(), paused.end());
  out.insert(out.end(), resumed.begin(), resumed.end());
  const int bound = static_cast<int>(2 * M_PI * kAmp / 100) + kAmp / kLoopFadeIn + 2;
  for (size_t i = 1; i < out.size(); ++i)
    ASSERT_LE(std::abs(out[i].left - out[i - 1].left), bound) << "frame " << i;
  // It went on from where its fade-out left it, at full level again.
  int peak = 0;
  for (size_t i = kHeldBack + kLoopFadeIn; i < resumed.size(); ++i)
    peak = std::max(peak, std::abs(resumed[i].left));
  EXPECT_GE(peak, kAmp - 10);
  MixerStopChannel(h);
}

TEST_F(MixerTest, VoicesSoundTwentyMillisecondsAfterTheirStartCalls) {
  MixerSample* s = Constant16(5000, 3000);
  const int32_t a = MixerPlay(s, 1, 0);
  const int32_t b = MixerPlay(s, 1, 0);
  now_ += 5;
  const int32_t c = MixerPlay(s, 1, 0);
  MixerSetPan(a, -1.0f);  // a left only, b right only, c left only
  MixerSetPan(b, 1.0f);
  MixerSetPan(c, -1.0f);
  for (int32_t h : {a, b, c}) MixerSetPaused(h, 0);
  now_ += 3;  // the first block runs 8 ms after a and b, 3 ms after c

  const auto out = Pull(4);
  const int expected_ab = (20 - 8) * 44100 / 1000;
  EXPECT_EQ(FirstSounding(out, true), expected_ab);
  EXPECT_EQ(FirstSounding(out, false), expected_ab);
  const int expected_c = (20 - 3) * 44100 / 1000;
  EXPECT_EQ(out[expected_c - 1].left, 3000);
  EXPECT_EQ(out[expected_c].left, 6000);
}

TEST_F(MixerTest, LoudSumsAreTurnedDownToThreeQuartersOfFullScaleAndNeverWrap) {
  // Up to three quarters of full scale the mix passes unchanged. Above, the
  // whole mix is turned down for a moment, also for a sum that rises in the
  // first frames of a block. Nothing reaches full scale or wraps round.
  const struct {
    int16_t value;
    int voices;
    bool early;  // sounding 17 frames into a block, else 370
  } cases[] = {
      {24576, 1, false}, {-24576, 1, false}, {30000, 1, false},  {16000, 2, false},
      {30000, 4, false}, {-30000, 4, false}, {32767, 32, false}, {-32768, 32, false},
      {30000, 4, true},  {-32768, 32, true},
  };
  constexpr int kLimit = 24576;
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.voices) + " x " + std::to_string(c.value) +
                             (c.early ? " early in a block" : "");
    MixerSample* s = Constant16(1000, c.value);
    for (int i = 0; i < c.voices; ++i) MixerPlay(s, 0, 0);
    if (c.early) now_ += 8;  // 12 ms still to wait: 529 frames
    const auto out = Pull(4);
    const int onset = c.early ? kDelayFrames - 353 : kDelayFrames;
    ASSERT_EQ(FirstSounding(out, true), onset) << name;
    int peak = 0;
    for (const Frame& f : out) {
      ASSERT_EQ(f.right, f.left) << name;
      ASSERT_TRUE(f.left == 0 || (f.left > 0) == (c.value > 0)) << name << ": wrapped";
      peak = std::max(peak, std::abs(f.left));
    }
    EXPECT_LE(peak, kLimit) << name;
    // The sum settles at the limit, not below it.
    EXPECT_GE(std::abs(out[onset + 500].left), std::min(kLimit, std::abs(int{c.value})) - 2)
        << name;
    Pull(24);  // the gain comes back up over about 50 ms
    if (c.early) now_ -= 8;
  }
}

TEST_F(MixerTest, TheMixIsTurnedDownAheadOfAPeakWithoutAStep) {
  // A steady bed, then four loud voices on top: the bed comes down in a ramp
  // over the 64 frames before they sound, also when that is early in a block.
  for (bool early : {false, true}) {
    const int32_t bed = MixerPlay(Constant16(100, 8000, 1), 0, 0);
    Pull(4);
    MixerSample* loud = Constant16(1000, 30000);
    for (int i = 0; i < 4; ++i) MixerPlay(loud, 0, 0);
    if (early) now_ += 8;
    const auto out = Pull(4);
    const int onset = early ? kDelayFrames - 353 : kDelayFrames;
    ASSERT_EQ(out[0].left, 8000) << early;
    EXPECT_LT(out[onset - 1].left, 4000) << early << ": not turned down ahead of the peak";
    for (int i = 1; i < onset; ++i) {
      ASSERT_LE(std::abs(out[i].left - out[i - 1].left), 500) << early << " frame " << i;
    }
    for (const Frame& f : out) ASSERT_LE(f.left, 24576) << early;
    MixerStopChannel(bed);
    Pull(24);
    if (early) now_ -= 8;
  }
}

TEST_F(MixerTest, StaleHandleDoesNothingOnceItsSlotIsReused) {
  const int32_t old_handle = MixerAllocChannel();
  MixerStopChannel(old_handle);
  const int32_t reused = MixerAllocChannel();
  ASSERT_EQ(reused & 4095, old_handle & 4095);
  ASSERT_NE(reused, old_handle);

  ASSERT_EQ(MixerPlay(Constant16(100, 2000, 1), 0, reused), reused);
  MixerSetVolume(old_handle, 0.0f);
  MixerSetPaused(old_handle, 1);
  MixerSetRate(old_handle, 3.0f);
  MixerStopChannel(old_handle);
  MixerFreeChannel(old_handle);
  EXPECT_EQ(MixerPlay(Constant16(100, 9, 1), 0, old_handle), 0);
  EXPECT_EQ(MixerChannelStatus(old_handle), 0);
  EXPECT_EQ(MixerChannelPosition(old_handle), 0);

  const auto out = Pull(4);
  EXPECT_EQ(MixerChannelStatus(reused), MIXER_LOOPING);
  for (size_t i = kDelayFrames + kLoopFadeIn; i < out.size(); ++i)
    ASSERT_EQ(out[i].left, 2000) << i;
}

TEST_F(MixerTest, HandlesFromBeforeAReopenStayStale) {
  const int32_t old_handle = MixerAllocChannel();
  MixerClose();
  auto device = std::make_unique<softmix::pulldevice>(kBlock);
  device_ = device.get();
  ASSERT_EQ(MixerInit(std::move(device)), 0);
  const int32_t fresh = MixerAllocChannel();
  EXPECT_EQ(fresh & 4095, old_handle & 4095);
  EXPECT_NE(fresh, old_handle);
  MixerPlay(Constant16(10, 1, 1), 0, fresh);
  MixerStopChannel(old_handle);
  EXPECT_EQ(MixerChannelStatus(fresh), MIXER_LOOPING);
  EXPECT_EQ(MixerChannelStatus(old_handle), 0);
}

TEST_F(MixerTest, WithEverySlotTakenOnlyUnpausedVoicesStart) {
  std::vector<int32_t> handles;
  while (const int32_t h = MixerAllocChannel()) handles.push_back(h);
  EXPECT_EQ(handles.size(), 4095u);
  MixerSample* s = Constant16(100, 700);
  // Paused on no channel it could never be un-paused: nothing starts.
  EXPECT_EQ(MixerPlay(s, 1, 0), 0);
  EXPECT_EQ(CountSounding(Pull(4)), 0);
  // Playing, it sounds once on no channel.
  EXPECT_EQ(MixerPlay(s, 0, 0), 0);
  EXPECT_EQ(CountSounding(Pull(4)), 100);
  MixerFreeChannel(handles.back());
  EXPECT_NE(MixerAllocChannel(), 0);
}

TEST_F(MixerTest, ParametersOutsideTheirRangeAreClamped) {
  const struct {
    float volume, rate;
    int first, later;  // output at the first sounding frame and 100 frames on
  } cases[] = {
      {10.0f, 1.0f, 7999, 8799},     // loudest, not wrapped to a negative gain
      {-10.0f, 1.0f, -8000, -8800},  // inverted at most eight times
      {NAN, 1.0f, 0, 0},
      {1.0f, -2.0f, 1000, 1000},  // no playing backwards out of the data: holds still
  };
  std::vector<int16_t> ramp(300);
  for (int i = 0; i < 300; ++i) ramp[i] = static_cast<int16_t>(1000 + i);
  MixerSample* s = Keep(MixerCreateSample(300, 16, 1, 44100, ramp.data(), 0));
  for (const auto& c : cases) {
    const int32_t h = MixerPlay(s, 1, 0);
    MixerSetVolume(h, c.volume);
    MixerSetRate(h, c.rate);
    MixerSetPaused(h, 0);
    const auto out = Pull(3);
    EXPECT_EQ(out[kDelayFrames].left, c.first) << c.volume << " " << c.rate;
    EXPECT_EQ(out[kDelayFrames + 100].left, c.later) << c.volume << " " << c.rate;
    MixerStopChannel(h);
    Pull(1);
  }
}

TEST_F(MixerTest, PanAndDepthSetTheGainsOfEachSide) {
  const struct {
    float pan, depth;
    int left, right;
  } cases[] = {
      {0, 0, 8000, 8000},      {0.5f, 0, 4000, 8000}, {-0.5f, 0, 8000, 4000},
      {1, 0, 0, 8000},         {-1, 0, 8000, 0},      {0, -1, 8000, -8000},
      {0.5f, -1, 4000, -8000}, {0, 0.5f, 8000, 8000}, {5, 0, 0, 8000},
  };
  for (const auto& c : cases) {
    const int32_t h = MixerPlay(Constant16(2000, 8000), 1, 0);
    MixerSetPan(h, c.pan);
    MixerSetDepth(h, c.depth);
    MixerSetPaused(h, 0);
    const auto out = Pull(3);
    EXPECT_EQ(out[kDelayFrames + 5].left, c.left) << "pan " << c.pan << " depth " << c.depth;
    EXPECT_EQ(out[kDelayFrames + 5].right, c.right) << "pan " << c.pan << " depth " << c.depth;
    MixerStopChannel(h);
    Pull(1);
  }
}

TEST_F(MixerTest, EightBitAndStereoDataInterpolatePerSide) {
  // Every source frame is (i * 100, -i * 100) in its own encoding; at half
  // rate each output frame sits halfway between two source frames.
  constexpr int kLen = 200;
  std::vector<int16_t> mono16(kLen), stereo16(2 * kLen);
  std::vector<uint8_t> mono8(kLen), stereo8(2 * kLen);
  for (int i = 0; i < kLen; ++i) {
    mono16[i] = static_cast<int16_t>(i * 100);
    stereo16[2 * i] = static_cast<int16_t>(i * 100);
    stereo16[2 * i + 1] = static_cast<int16_t>(-i * 100);
    mono8[i] = static_cast<uint8_t>(i);
    stereo8[2 * i] = static_cast<uint8_t>(i);
    stereo8[2 * i + 1] = static_cast<uint8_t>(255 - i);
  }
  const struct {
    const char* name;
    int bits, channels;
    const void* data;
    int left0, right0, left_step, right_step;  // output frame k = base + k * step
  } cases[] = {
      {"mono16", 16, 1, mono16.data(), 0, 0, 50, 50},
      {"stereo16", 16, 2, stereo16.data(), 0, 0, 50, -50},
      {"mono8", 8, 1, mono8.data(), -32768, -32768, 128, 128},
      {"stereo8", 8, 2, stereo8.data(), -32768, 32512, 128, -128},
  };
  for (const auto& c : cases) {
    MixerSample* s = Keep(MixerCreateSample(kLen, c.bits, c.channels, 44100, c.data, 0));
    const int32_t h = MixerAllocChannel();
    MixerPlay(s, 1, h);
    MixerSetRate(h, 0.5f);
    // At half volume even the 8-bit extremes stay where the output passes
    // levels unchanged, and halving them is exact.
    MixerSetVolume(h, 0.5f);
    MixerSetPaused(h, 0);
    const auto out = Pull(4);
    for (int k = 0; k < 2 * (kLen - 1); ++k) {
      const Frame f = out[kDelayFrames + k];
      ASSERT_EQ(f.left, (c.left0 + k * c.left_step) / 2) << c.name << " frame " << k;
      ASSERT_EQ(f.right, (c.right0 + k * c.right_step) / 2) << c.name << " frame " << k;
    }
    EXPECT_EQ(MixerChannelStatus(h), MIXER_FINISHED) << c.name;
    EXPECT_EQ(MixerChannelPosition(h), kLen) << c.name;
    MixerFreeChannel(h);
  }
}

TEST_F(MixerTest, GrowingSampleWaitsForFramesStillBeingDecoded) {
  constexpr int kLen = 4000;
  MixerSample* s = Keep(MixerCreateGrowingSample(kLen, 16, 2, 44100, 0));
  std::vector<int16_t> frames(2 * kLen);
  for (int i = 0; i < kLen; ++i) {
    frames[2 * i] = static_cast<int16_t>(1 + i % 1000);
    frames[2 * i + 1] = static_cast<int16_t>(-1 - i % 1000);
  }
  EXPECT_EQ(MixerSampleAppend(s, frames.data(), 1000), 1000);
  const int32_t h = MixerAllocChannel();
  MixerPlay(s, 0, h);
  auto out = Pull(6);
  EXPECT_LT(CountSounding(out), 1000);
  EXPECT_EQ(MixerChannelStatus(h), MIXER_PLAYONCE);

  EXPECT_EQ(MixerSampleAppend(s, frames.data() + 2000, 5000), kLen - 1000);
  MixerSampleFinish(s);
  const auto rest = Pull(12);
  out.insert(out.end(), rest.begin(), rest.end());
  std::vector<Frame> heard;
  for (const Frame& f : out) {
    if (f.left != 0 || f.right != 0) heard.push_back(f);
  }
  ASSERT_EQ(heard.size(), size_t{kLen});
  for (int i = 0; i < kLen; ++i) {
    ASSERT_EQ(heard[i].left, frames[2 * i]) << i;
    ASSERT_EQ(heard[i].right, frames[2 * i + 1]) << i;
  }
  EXPECT_EQ(MixerChannelStatus(h), MIXER_FINISHED);
}

}  // namespace
