// The game's audio cues, with real files in a data directory of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/shell/audio_cues.h"
#include "game/shell/globals.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/mixer.h"
#include "platform/softmix_audio.h"
#include "tests/audio/disk_output.h"
#include "tests/audio/ogg_encode.h"
#include "tests/audio/sound_dir.h"

namespace fs = std::filesystem;

namespace {

// Samples per pull, interleaved, matching the pulldevice built in UsePulledOutput.
constexpr int kBlock = 1024;

// These seven names match the seven game_sounds fields that TearDown resets.
const char* const kSounds[] = {"shoot", "astrohit", "stage", "bonus", "cloak", "thrust", "ufoloop"};

// A working directory holding data/<name>.ogg for the names given.
class CuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_globals();
    // The working directory is moved into the temporary one, so the relative data/ paths load the
    // files written here; TearDown moves it back.
    old_dir_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("qk_cues_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "data");
    fs::current_path(dir_);
  }
  void TearDown() override {
    ShutdownAudio();
    // The tap is a local of the test, so it is unhooked before the test's frame goes away.
    MixerSetOutputTap(nullptr);
    SetClockOverride({});
    // The global channels and sounds are reset so the next test starts from none, then the
    // directory is restored before it is removed.
    game_sounds.music_channel.reset();
    game_sounds.effects_channel.reset();
    for (auto* s : {&game_sounds.snd_shoot, &game_sounds.snd_astrohit, &game_sounds.snd_stage,
                    &game_sounds.snd_bonus, &game_sounds.snd_cloak, &game_sounds.snd_thrust,
                    &game_sounds.snd_ufoloop}) {
      s->reset();
    }
    fs::current_path(old_dir_);
    RemoveSoundDir(dir_);
  }

  // Mono at 22050 Hz; the default 4410 frames are 0.2 s. A period of 50 frames gives 441 Hz, and
  // amplitude 0.5 peaks near 16383.
  void WriteSound(const std::string& name, float amplitude = 0.5f, int frames = 4410) {
    ASSERT_TRUE(EncodeOgg((dir_ / "data" / (name + ".ogg")).string(), 1, 22050, frames,
                          [amplitude](int f, int) {
                            return amplitude * std::sin(2 * static_cast<float>(M_PI) * f / 50);
                          }));
  }

  // The SoftMix driver over an output pulled by the test, under a fake clock.
  void UsePulledOutput() {
    SetClockOverride({[] { return 1000u; }, {}});
    static const bool registered = [] {
      RegisterAudioDriver(TSoftMixAudioDriver::CreateWithDevice(
          "SoftMix Cues", [] { return std::make_unique<softmix::pulldevice>(kBlock); }));
      return true;
    }();
    (void)registered;
    ASSERT_EQ(SetAudioDriver("SoftMix Cues"), 1);
  }
  // abs is taken on int, because negating an int16 of -32768 would not fit.
  int Peak(int blocks) {
    auto* device = static_cast<softmix::pulldevice*>(MixerDevice());
    std::vector<int16_t> out(kBlock);
    int peak = 0;
    for (int b = 0; b < blocks; ++b) {
      device->pull(out.data());
      for (int16_t v : out) peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
  }

  fs::path old_dir_;
  fs::path dir_;
};

// Block's counters are atomics because WaitFor reads them from the test thread while the audio
// thread delivers blocks.
class PeakTap : public MixerTap {
 public:
  void Block(const int16_t* samples, int count) override {
    int peak = 0;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    if (peak > peak_.load()) peak_.store(peak);
    blocks_.fetch_add(1);
  }
  std::atomic<int> peak_{0};
  std::atomic<int> blocks_{0};
};

// Waits for the audio thread; only a hang guard, not a timing check.
template <typename F>
bool WaitFor(F&& done) {
  for (int i = 0; i < 1000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Checked once more after the loop, so the result is the latest state, not the last one seen in
  // the loop.
  return done();
}

TEST_F(CuesTest, PlaySfxIsHeardInTheSdlOutputStream) {
  for (const char* name : kSounds) WriteSound(name);
  // SDL's disk driver writes what it plays to a file of our choosing.
  const std::string raw = (dir_ / "out.raw").string();
  PeakTap tap;
  // The tap goes in before the output starts, so it counts every block from the first.
  MixerSetOutputTap(&tap);
  const bool started = StartDiskOutput(raw.c_str());
  if (!started) GTEST_SKIP() << "SDL has no disk audio output here";
  alloc_audio_channels();
  load_sounds();
  // Over 20 silent blocks pass before the cue, so the first 10 blocks written to the file come
  // from before play_sfx.
  ASSERT_TRUE(WaitFor([&] { return tap.blocks_.load() > 20; }));
  EXPECT_EQ(tap.peak_.load(), 0);  // nothing plays yet

  play_sfx(game_sounds.snd_shoot);
  EXPECT_TRUE(WaitFor([&] { return tap.peak_.load() > 8000; })) << "peak " << tap.peak_.load();
  ASSERT_TRUE(WaitFor([&] { return tap.blocks_.load() > 120; }));
  // The output is shut down before the file is read back.
  ShutdownAudio();

  std::ifstream in(raw, std::ios::binary);
  std::vector<int16_t> written;
  int16_t v;
  while (in.read(reinterpret_cast<char*>(&v), 2)) written.push_back(v);
  ASSERT_GT(written.size(), 20u * kBlock);
  EXPECT_EQ(*std::max_element(written.begin(), written.begin() + 10 * kBlock), 0);
  EXPECT_GT(*std::max_element(written.begin(), written.end()), 8000);
}

TEST_F(CuesTest, CuesPlayAtTheirVolumes) {
  for (const char* name : kSounds) WriteSound(name);
  WriteSound("t_track", 0.5f, 3 * 22050);
  UsePulledOutput();
  alloc_audio_channels();
  load_sounds();

  sound_volume = 1.0f;
  play_sfx(game_sounds.snd_astrohit);
  // A 0.5 amplitude source should peak near 16383, well over 10000.
  const int full = Peak(20);
  EXPECT_GT(full, 10000);
  sound_volume = 0.5f;
  play_sfx(game_sounds.snd_astrohit);
  // The tolerance, full / 50, is 2% of the full-volume peak.
  EXPECT_NEAR(Peak(20), full / 2, full / 50);
  sound_volume = 0.0f;  // "Off": started, but silent
  play_sfx(game_sounds.snd_astrohit);
  EXPECT_EQ(Peak(20), 0);

  music_volume = 0.5f;
  play_music(1);
  EXPECT_EQ(game_sounds.music_channel->Playing(), 1);
  EXPECT_NEAR(Peak(20), full / 2, full / 50);
  game_sounds.music_channel->Stop();
  Peak(1);  // its 5 ms fade-out
  EXPECT_EQ(Peak(2), 0);

  start_ufo_loop();  // loops at the music volume
  EXPECT_EQ(game_sounds.effects_channel->Playing(), 1);
  // 100 blocks are 51200 output frames, far longer than the 4410-frame ufoloop, so still reporting
  // 1 afterwards shows it loops.
  EXPECT_NEAR(Peak(100), full / 2, full / 50);
  EXPECT_EQ(game_sounds.effects_channel->Playing(), 1);
  game_sounds.effects_channel->Stop();
}

TEST_F(CuesTest, MissingOrBrokenFilesStaySilentAndNeverCrash) {
  // shoot.ogg is not Ogg at all, the music track is cut short, the rest is missing.
  std::ofstream(dir_ / "data" / "shoot.ogg") << "definitely not a vorbis stream";
  WriteSound("p_track", 0.5f, 3 * 22050);
  // Cutting the file to 200 bytes leaves little beyond its start.
  fs::resize_file(dir_ / "data" / "p_track.ogg", 200);
  UsePulledOutput();
  alloc_audio_channels();
  load_sounds();

  for (auto* s : {&game_sounds.snd_shoot, &game_sounds.snd_astrohit, &game_sounds.snd_stage,
                  &game_sounds.snd_bonus, &game_sounds.snd_cloak, &game_sounds.snd_thrust,
                  &game_sounds.snd_ufoloop}) {
    // Every field holds a sound even when its file is missing or not Ogg, and playing it is
    // allowed.
    ASSERT_NE(*s, nullptr);
    play_sfx(*s);
  }
  // A null sound is accepted by play_sfx.
  play_sfx(nullptr);
  start_ufo_loop();
  game_sounds.effects_channel->SetPaused(1);
  game_sounds.effects_channel->SetPaused(0);
  for (int track : {1, 2, 7}) {
    play_music(track);
    ASSERT_NE(game_sounds.music_channel, nullptr);
    game_sounds.music_channel->SetVolume(1);
    game_sounds.music_channel->SetPaused(0);
    // None of the tracks plays: 1 and 2 have no usable file here, and 7 is not written at all.
    EXPECT_EQ(game_sounds.music_channel->Playing(), 0);
  }
  EXPECT_EQ(Peak(10), 0);
  game_sounds.music_channel->Stop();
  game_sounds.effects_channel->Stop();
  EXPECT_EQ(game_sounds.effects_channel->Playing(), 0);
}

}  // namespace
