// Sound files with corrupt headers: rates out of range are refused, and a
// length far beyond what the file can hold reserves no more than it can.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio.h"
#include "platform/ogg_decoder.h"
#include "platform/stream.h"
#include "tests/audio/ogg_encode.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) {
  return std::string(QK_SOURCE_DIR) + "/tests/fixtures/" + name;
}

// The silent driver, noting the length of every sound made to be fed.
class LengthNotingDriver : public TAudioDriver {
 public:
  std::string Name() override { return "Length Noting"; }
  std::shared_ptr<TSound> CreateFedSound(int length, int hertz, int format, int flags,
                                         std::shared_ptr<TSoundFeed>* feed) override {
    lengths.push_back(length);
    return TAudioDriver::CreateFedSound(length, hertz, format, flags, feed);
  }
  std::vector<int> lengths;
};

class HostileSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const auto driver = [] {
      auto d = std::make_shared<LengthNotingDriver>();
      RegisterAudioDriver(d);
      return d;
    }();
    driver_ = driver;
    driver_->lengths.clear();
    ASSERT_EQ(SetAudioDriver("Length Noting"), 1);
    dir_ = fs::temp_directory_path() / ("qk_hostile_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ShutdownAudio();
    fs::remove_all(dir_);
  }

  std::string Wav(uint32_t hertz) {
    const std::string path = (dir_ / ("rate" + std::to_string(hertz) + ".wav")).string();
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + 8);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1), u16(1), u32(hertz), u32(hertz * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(8);
    for (int i = 0; i < 4; ++i) u16(static_cast<uint16_t>(i * 1000));
    return path;
  }

  std::shared_ptr<LengthNotingDriver> driver_;
  fs::path dir_;
};

TEST_F(HostileSoundTest, RatesOutsideOneTo384000AreRefused) {
  const std::string rate_2p31 = Fixture("shoot_rate_2p31.ogg");  // 2^31 Hz in its header
  EXPECT_EQ(TOggDecoder::Open(ReadStream(rate_2p31)), nullptr);
  EXPECT_EQ(LoadAudioSample(rate_2p31), nullptr);
  EXPECT_EQ(LoadSoundResource(rate_2p31, 0), nullptr);
  EXPECT_EQ(LoadStreamedSoundResource(rate_2p31, 1), nullptr);

  const struct {
    uint32_t hertz;
    bool loads;
  } cases[] = {{0, false},      {1, true},           {22050, true},       {384000, true},
               {384001, false}, {0x7FFFFFFF, false}, {0x80000000, false}, {0xFFFFFFFF, false}};
  for (const auto& c : cases) {
    auto sample = LoadAudioSample(Wav(c.hertz));
    EXPECT_EQ(sample != nullptr, c.loads) << c.hertz << " Hz";
    if (sample) {
      EXPECT_EQ(sample->hertz, static_cast<int>(c.hertz));
    }
  }
}

TEST_F(HostileSoundTest, CorruptLengthReservesNoMoreThanTheFileCanHold) {
  // 5963 bytes whose last page claims 2^50 frames.
  const std::string music = Fixture("music_total_2p50.ogg");
  const auto bytes = static_cast<int64_t>(fs::file_size(music));
  auto decoder = TOggDecoder::Open(ReadStream(music));
  ASSERT_NE(decoder, nullptr);
  EXPECT_LE(decoder->total_frames(), bytes * 2048);

  ASSERT_NE(LoadStreamedSoundResource(music, 1), nullptr);
  ASSERT_EQ(driver_->lengths.size(), 1u);
  EXPECT_LE(driver_->lengths[0], bytes * 2048) << "frames reserved for the music";
  // The whole-file path keeps what actually decodes.
  auto sample = LoadAudioSample(music);
  ASSERT_NE(sample, nullptr);
  EXPECT_GT(sample->length, 0);
}

// Silence packs into a few bytes a packet; the bound must still let a long
// quiet file report, and reserve, its whole length.
TEST_F(HostileSoundTest, HonestQuietFilesKeepTheirLength) {
  const std::string path = (dir_ / "quiet.ogg").string();
  ASSERT_TRUE(EncodeOgg(path, 2, 44100, 30 * 44100, [](int, int) { return 0.0f; }));
  auto decoder = TOggDecoder::Open(ReadStream(path));
  ASSERT_NE(decoder, nullptr);
  EXPECT_EQ(decoder->total_frames(), 30 * 44100);
  ASSERT_NE(LoadStreamedSoundResource(path, 1), nullptr);
  ASSERT_EQ(driver_->lengths.size(), 1u);
  EXPECT_EQ(driver_->lengths[0], 30 * 44100);
}

}  // namespace
