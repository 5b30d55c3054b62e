// Sounds, channels, drivers and loaders over a mixer pulled by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/mixer.h"
#include "platform/softmix_audio.h"
#include "platform/stream.h"
#include "tests/audio/ogg_encode.h"
#include "tests/audio/sound_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBlock = 1024;
constexpr int kDelayFrames = 882;

float Sine(int frame, int channel, int hertz) {
  return 0.5f * std::sin(2 * static_cast<float>(M_PI) * 440.0f * frame / hertz) *
         (channel == 0 ? 1.0f : -1.0f);
}

// Selects a SoftMix driver whose output the test pulls block by block.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pins the clock at 5000 for every call, so any time the mixer or loaders read stays fixed
    // during the test.
    SetClockOverride({[] { return 5000u; }, {}});
    // The lambda runs once per process, however many tests call SetUp, so the driver is registered
    // a single time.
    static const bool registered = [] {
      // The device factory yields a pulldevice of kBlock samples, so nothing mixes until the test
      // calls Pull.
      RegisterAudioDriver(TSoftMixAudioDriver::CreateWithDevice(
          "SoftMix Test", [] { return std::make_unique<softmix::pulldevice>(kBlock); }));
      return true;
    }();
    (void)registered;
    ASSERT_EQ(SetAudioDriver("softmix TEST"), 1);  // names match ignoring case
    // The process id in the name keeps concurrent test processes from sharing a directory.
    dir_ = fs::temp_directory_path() / ("qk_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ShutdownAudio();
    SetClockOverride({});
    RemoveSoundDir(dir_);
  }

  // Requires that the selected driver's device is the pulldevice made in SetUp. Each pull fills
  // kBlock interleaved int16 values, which is 512 stereo frames, and blocks are written back to
  // back.
  std::vector<int16_t> Pull(int blocks) {
    auto* device = static_cast<softmix::pulldevice*>(MixerDevice());
    std::vector<int16_t> out(static_cast<size_t>(blocks) * kBlock);
    for (int b = 0; b < blocks; ++b) device->pull(out.data() + static_cast<size_t>(b) * kBlock);
    return out;
  }

  // EXPECT_TRUE records a failed encode but still returns the path. A name used twice is
  // overwritten, as "s.ogg" is in the format cases.
  std::string Ogg(const std::string& name, int channels, int hertz, int frames) {
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(EncodeOgg(path, channels, hertz, frames,
                          [hertz](int f, int c) { return Sine(f, c, hertz); }));
    return path;
  }

  fs::path dir_;
};

TEST_F(AudioTest, DriverSelectionFallsBackToNull) {
  EXPECT_EQ(CurrentAudioDriver()->Name(), "SoftMix Test");
  // An unknown name returns 0 and leaves the Null driver current, which the next check confirms.
  EXPECT_EQ(SetAudioDriver("no such driver"), 0);
  EXPECT_EQ(CurrentAudioDriver()->Name(), "Null");

  // Without output everything still answers, silently.
  const std::string path = Ogg("a.ogg", 1, 22050, 2000);
  auto sound = LoadSoundResource(path, 0);
  ASSERT_NE(sound, nullptr);
  auto channel = sound->Cue();
  ASSERT_NE(channel, nullptr);
  channel->SetVolume(1);
  channel->SetPaused(0);
  // Under Null, unpausing at full volume still reports 0, because nothing is mixed.
  EXPECT_EQ(channel->Playing(), 0);
  ASSERT_NE(AllocChannel(), nullptr);
  EXPECT_EQ(LoadSoundResource((dir_ / "missing.ogg").string(), 0), nullptr);
}

// The cases are half a second of mono at 22050 Hz (11025 frames) and 30000 frames of stereo at
// 44100 Hz.
TEST_F(AudioTest, OggFilesDecodeToTheirFormatRateAndLength) {
  const struct {
    int channels, hertz, frames, format;
  } cases[] = {{1, 22050, 11025, SF_MONO16LE}, {2, 44100, 30000, SF_STEREO16LE}};
  for (const auto& c : cases) {
    auto sample = LoadAudioSample(Ogg("s.ogg", c.channels, c.hertz, c.frames));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->format, c.format);
    EXPECT_EQ(sample->hertz, c.hertz);
    EXPECT_EQ(sample->length, c.frames);
    // Lossy, but the waveform is there: compare against the source.
    const auto* pcm = reinterpret_cast<const int16_t*>(sample->samples);
    double err = 0;
    double power = 0;
    // Only the middle is compared: the first and last 1000 frames are left out.
    for (int f = 1000; f < c.frames - 1000; ++f) {
      for (int ch = 0; ch < c.channels; ++ch) {
        const double want = 32767.0 * Sine(f, ch, c.hertz);
        // The decoded PCM is interleaved, so frame f, channel ch sits at f * channels + ch.
        err += std::pow(pcm[f * c.channels + ch] - want, 2);
        power += want * want;
      }
    }
    // Error energy under 1% of signal energy means a signal-to-error ratio above 20 dB
    // (10·log10(100)).
    EXPECT_LT(err, power * 0.01) << c.channels << " channels";
  }
}

TEST_F(AudioTest, SurroundFilesKeepTheirOuterPair) {
  // Three channels are left, centre, right: the centre is dropped.
  const std::string path = (dir_ / "three.ogg").string();
  // Channel 1, the centre, is silent. Channel 0 gets the positive sine and channel 2 the inverted
  // one, which matches Sine's left and right for sides 0 and 1.
  ASSERT_TRUE(EncodeOgg(path, 3, 44100, 20000, [](int f, int c) {
    return c == 1 ? 0.0f : Sine(f, c == 0 ? 0 : 1, 44100);
  }));
  auto sample = LoadAudioSample(path);
  ASSERT_NE(sample, nullptr);
  ASSERT_EQ(sample->format, SF_STEREO16LE);
  const auto* pcm = reinterpret_cast<const int16_t*>(sample->samples);
  double err = 0, power = 0;
  for (int f = 1000; f < 19000; ++f) {
    for (int side = 0; side < 2; ++side) {
      const double want = 32767.0 * Sine(f, side, 44100);
      err += std::pow(pcm[2 * f + side] - want, 2);
      power += want * want;
    }
  }
  EXPECT_LT(err, power * 0.01);
}

TEST_F(AudioTest, MissingCorruptAndTruncatedFilesLoadAsNullOrShort) {
  // Ten seconds of stereo, 441000 frames, so there is enough for the 60% cut to still hold more
  // than a second.
  const std::string good = Ogg("good.ogg", 2, 44100, 10 * 44100);
  std::vector<char> bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Writes bytes [from, from + count) to a file; from + count must not pass bytes.size(). With
  // scramble, every 7th byte becomes byte·31+5, wrapped to char.
  auto write = [&](const std::string& name, size_t from, size_t count, bool scramble) {
    std::vector<char> part(bytes.begin() + from, bytes.begin() + from + count);
    if (scramble) {
      for (size_t i = 0; i < part.size(); i += 7) part[i] = static_cast<char>(part[i] * 31 + 5);
    }
    std::ofstream((dir_ / name).string(), std::ios::binary).write(part.data(), part.size());
    return (dir_ / name).string();
  };
  EXPECT_EQ(LoadSoundResource(write("empty.ogg", 0, 0, false), 0), nullptr);
  // Starting 200 bytes in leaves out the start of the stream, so nothing can be opened.
  EXPECT_EQ(LoadSoundResource(write("noise.ogg", 200, 3000, false), 0), nullptr);
  EXPECT_EQ(LoadSoundResource((dir_ / "nope.ogg").string(), 0), nullptr);
  // The streamed loader likewise returns nullptr for a missing file.
  EXPECT_EQ(LoadStreamedSoundResource((dir_ / "nope.ogg").string(), 1), nullptr);

  // Cut short: what decodes is kept, and loading ends.
  auto cut = LoadAudioSample(write("cut.ogg", 0, bytes.size() * 6 / 10, false));
  ASSERT_NE(cut, nullptr);
  // 60% of the bytes must give more than one second (44100 frames) but less than the full ten.
  EXPECT_GT(cut->length, 44100);
  EXPECT_LT(cut->length, 10 * 44100);
  // Damaged pages in the middle: loading ends without hanging or crashing.
  (void)LoadAudioSample(write("scrambled.ogg", 0, bytes.size(), true));
}

TEST_F(AudioTest, WavFilesLoadThroughTheChain) {
  const std::string path = (dir_ / "tone.wav").string();
  {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + 8 + 400);
    // "WAVE" is followed at once by a chunk id "junk" that the loader must skip.
    out.write("WAVEjunk", 8);
    u32(3);  // odd-sized chunk, padded
    // "xyz" is the 3-byte body and "\0" its pad byte, so the next chunk, "fmt ", starts on an even
    // offset.
    out.write("xyz\0fmt ", 8);
    u32(16);
    // PCM format 1, one channel, 8000 Hz, 16000 bytes a second (8000 × 2), 2-byte frames, 16 bits.
    u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
    out.write("data", 4);
    u32(1000);  // claims more than is there
    // Only 400 of the 1000 claimed bytes follow, giving 200 samples; the last is 199 × 3 = 597.
    for (int i = 0; i < 200; ++i) u16(static_cast<uint16_t>(i * 3));
  }
  auto sample = LoadAudioSample(path);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->format, SF_MONO16LE);
  EXPECT_EQ(sample->hertz, 8000);
  EXPECT_EQ(sample->length, 200);
  EXPECT_EQ(reinterpret_cast<const int16_t*>(sample->samples)[199], 597);
}

TEST_F(AudioTest, SampleConversionsKeepTheSignal) {
  // One frame (0x1234 left, -0x1234 right) through every format and back.
  uint8_t frame[4] = {0x34, 0x12, 0xCC, 0xED};
  auto source = TAudioSample::CreateStatic(frame, 1, 44100, SF_STEREO16LE);
  // A static sample wraps the caller's buffer and reports capacity -1.
  ASSERT_EQ(source->capacity, -1);
  // Mono mixes 0x1234 and -0x1234 to 0, which is 0x80 in unsigned 8-bit. Stereo 8-bit keeps the
  // high byte with its sign bit flipped: 0x12 becomes 0x92 and 0xED becomes 0x6D.
  const struct {
    int format;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {SF_MONO8, {0x80}},
      {SF_MONO16LE, {0x00, 0x00}},
      {SF_MONO16BE, {0x00, 0x00}},
      {SF_STEREO8, {0x92, 0x6D}},
      {SF_STEREO16BE, {0x12, 0x34, 0xED, 0xCC}},
      {SF_STEREO16LE, {0x34, 0x12, 0xCC, 0xED}},
  };
  for (const auto& c : cases) {
    auto converted = source->Convert(c.format);
    ASSERT_NE(converted, nullptr) << c.format;
    ASSERT_EQ(converted->format, c.format);
    // Only the first c.bytes.size() bytes are compared, which is one frame of the target format.
    EXPECT_EQ(std::vector<uint8_t>(converted->samples, converted->samples + c.bytes.size()),
              c.bytes)
        << "format " << c.format;
  }
  auto mono_be = TAudioSample::Create(1, 8000, SF_MONO16BE);
  mono_be->samples[0] = 0x80;  // -32768 big-endian
  // Widening copies the mono value into both sides, and -32768 must come through unchanged.
  auto wide = mono_be->Convert(SF_STEREO16LE);
  EXPECT_EQ(reinterpret_cast<int16_t*>(wide->samples)[0], -32768);
  EXPECT_EQ(reinterpret_cast<int16_t*>(wide->samples)[1], -32768);
  // Format 9 is not one of the six listed above, so Convert returns nullptr.
  EXPECT_EQ(source->Convert(9), nullptr);
  EXPECT_EQ(TAudioSample::Create(-1, 8000, SF_MONO8), nullptr);
}

TEST_F(AudioTest, ChannelsReportPlayingOnlyWhileSounding) {
  // 1000 frames of a constant 8000, so at half volume every mixed sample is 4000.
  std::vector<int16_t> pcm(1000, 8000);
  auto sample =
      TAudioSample::CreateStatic(reinterpret_cast<uint8_t*>(pcm.data()), 1000, 44100, SF_MONO16LE);
  auto sound = TSound::Load(sample, 0);
  ASSERT_NE(sound, nullptr);

  auto channel = sound->Cue();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->Playing(), 0);  // cued paused
  channel->SetVolume(0.5f);
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 1);
  auto out = Pull(2);
  // Index 2·kDelayFrames is the left sample of output frame 882, where the test expects the
  // sound's first frame to be heard.
  EXPECT_EQ(out[2 * kDelayFrames], 4000);  // half volume from the first frame
  channel->SetPaused(1);
  EXPECT_EQ(channel->Playing(), 0);
  channel->SetPaused(0);
  EXPECT_EQ(channel->Playing(), 1);
  // Two plus four blocks are 3072 frames, past 882 + 1000, so the voice has run out.
  Pull(4);
  EXPECT_EQ(channel->Playing(), 0);  // after its last frame
  // Position counts frames consumed; 1000 is the whole sample.
  EXPECT_EQ(std::static_pointer_cast<TSoftMixChannel>(channel)->Position(), 1000);

  // Its voice was temporary: once finished, the channel reaches nothing.
  EXPECT_EQ(sound->Play(channel), nullptr);

  // A channel of our own is kept: replaying on it keeps its volume, and
  // Stop cuts it off for good.
  channel = AllocChannel();
  // Cue on a channel from AllocChannel returns that same channel instead of a temporary one.
  ASSERT_EQ(sound->Cue(channel), channel);
  channel->SetVolume(0.5f);
  channel->SetPaused(0);
  Pull(6);
  EXPECT_EQ(channel->Playing(), 0);
  // Replaying after the sample has ended reuses the channel; the next check shows its 0.5 volume
  // was kept.
  EXPECT_EQ(sound->Play(channel), channel);
  EXPECT_EQ(Pull(3)[2 * (kDelayFrames + 10)], 4000);
  channel->Stop();
  EXPECT_EQ(channel->Playing(), 0);
  // After Stop, neither unpausing nor raising the volume makes it play again.
  channel->SetPaused(0);
  channel->SetVolume(1);
  EXPECT_EQ(channel->Playing(), 0);
  // Silent after the 5 ms fade-out of the cut voice, which the output hears
  // 64 frames after it is mixed.
  const auto after = Pull(4);
  // 220 frames is about 5 ms at 44100 Hz (220.5), so the first 64 + 220 frames may still carry the
  // fade, starting from at most 4000.
  EXPECT_LE(*std::max_element(after.begin(), after.begin() + 2 * (64 + 220)), 4000);
  EXPECT_EQ(*std::max_element(after.begin() + 2 * (64 + 220), after.end()), 0);

  // A channel of another driver is refused.
  EXPECT_EQ(sound->Cue(std::make_shared<TChannel>()), nullptr);
}

TEST_F(AudioTest, StreamedSoundMatchesTheFullyDecodedOne) {
  const std::string path = Ogg("music.ogg", 2, 44100, 3 * 44100);
  auto full = std::static_pointer_cast<TSoftMixSound>(LoadSoundResource(path, 0));
  auto streamed = std::static_pointer_cast<TSoftMixSound>(LoadStreamedSoundResource(path, 0));
  ASSERT_NE(full, nullptr);
  ASSERT_NE(streamed, nullptr);
  // Waits up to about 10 s (1000 × 10 ms) for the streamed sound to finish filling in.
  for (int i = 0; i < 1000 && !MixerSampleComplete(streamed->sm_sound); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(MixerSampleComplete(streamed->sm_sound));
  EXPECT_EQ(MixerSampleLength(streamed->sm_sound), MixerSampleLength(full->sm_sound));

  auto a = full->Play();
  // 270 blocks are 138240 frames, more than the 132300 of the file plus the 882-frame delay, so
  // the whole sound is captured.
  const auto from_full = Pull(270);
  a->Stop();
  Pull(1);
  auto b = streamed->Play();
  const auto from_streamed = Pull(270);
  // Sample-for-sample equality needs both decodes to match and both voices to start at the same
  // point in a block.
  EXPECT_EQ(from_full, from_streamed);
  EXPECT_EQ(b->Playing(), 0);
}

}  // namespace
