#include "game/shell/saved_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/playfield/player.h"
#include "game/shell/globals.h"
#include "game/stereo/korveldraw.h"

namespace fs = std::filesystem;

namespace {

// Each test plays in a fresh directory holding an empty data/.
class SavedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("qk_saved_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    fs::current_path(dir_);
    reset_globals();
    player = player_tag{};
    stereo = korveldraw_tag{};
  }
  void TearDown() override {
    fs::current_path(old_dir_);
    std::error_code ignored;
    fs::permissions(dir_ / "data", fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  static void Write(const std::string& path, std::vector<uint8_t> bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path old_dir_, dir_;
};

}  // namespace

TEST_F(SavedFiles, FirstRunLoadsDefaultsAndExitCreatesBothFiles) {
  glasses_file(1);
  hiscore_file(0);
  EXPECT_EQ(glasses_mode, 0);
  EXPECT_EQ(player.best_sc, 0);

  player.best_sc = 1234;
  glasses_mode = 3;
  glasses_file(2);
  hiscore_file(1);
  // "data" and "Data" are one directory.
  EXPECT_EQ(Read("data/hiscore.dat"), (std::vector<uint8_t>{0xD2, 0x04, 0x00, 0x00}));
  EXPECT_EQ(Read("data/anaglyph3d.dat"), (std::vector<uint8_t>{3, 0, 0, 0}));
  EXPECT_FALSE(fs::exists("Data"));
  EXPECT_FALSE(fs::exists("data/hiscore.dat.new"));
}

TEST_F(SavedFiles, ShortAndLongFilesReadAsLittleEndianPrefix) {
  const struct {
    std::vector<uint8_t> bytes;
    int32_t best;
  } cases[] = {
      {{}, 0},
      {{0xE8, 0x03}, 1000},
      {{0xD2, 0x04, 0x00, 0x00, 0x77, 0x88}, 1234},
      {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
  };
  for (const auto& c : cases) {
    Write("data/hiscore.dat", c.bytes);
    player.best_sc = 99;
    hiscore_file(0);
    EXPECT_EQ(player.best_sc, c.best) << c.bytes.size() << " bytes";
  }
  // The 6-byte file is rewritten as exactly 4.
  Write("data/hiscore.dat", {1, 0, 0, 0, 9, 9});
  hiscore_file(0);
  hiscore_file(1);
  EXPECT_EQ(Read("data/hiscore.dat"), (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(SavedFiles, GlassesModeFromTheFileSetsTheEyeColours) {
  Write("data/anaglyph3d.dat", {4, 0, 0, 0});
  glasses_file(1);
  EXPECT_EQ(glasses_mode, 4);
  const auto& rb = glasses_table[4];
  EXPECT_EQ(stereo.leye_r, rb.leye_r);
  EXPECT_EQ(stereo.leye_b, rb.leye_b);
  EXPECT_EQ(stereo.reye_r, rb.reye_r);
  EXPECT_EQ(stereo.reye_b, rb.reye_b);
}

TEST_F(SavedFiles, OutOfRangeGlassesModeLoadsAsFlat) {
  for (int32_t stored : {5, -1, 1000}) {
    Write("data/anaglyph3d.dat",
          {static_cast<uint8_t>(stored), static_cast<uint8_t>(stored >> 8),
           static_cast<uint8_t>(stored >> 16), static_cast<uint8_t>(stored >> 24)});
    glasses_mode = 2;
    glasses_file(1);
    EXPECT_EQ(glasses_mode, 0) << stored;
  }
}

TEST_F(SavedFiles, UnreadablePathsGiveDefaults) {
  fs::create_directory("data/hiscore.dat");
  fs::create_directory("data/anaglyph3d.dat");
  player.best_sc = 77;
  hiscore_file(0);
  EXPECT_EQ(player.best_sc, 0);
  glasses_file(1);  // not a regular file: flat mode stays
  EXPECT_EQ(glasses_mode, 0);
}

TEST_F(SavedFiles, UnwritableDirectoryIsReportedOnceAndPlayGoesOn) {
  if (::geteuid() == 0) {
    // root writes anywhere; a missing directory fails the same way.
    fs::remove_all("data");
  } else {
    fs::permissions("data", fs::perms::owner_read | fs::perms::owner_exec);
  }
  player.best_sc = 500;
  ::testing::internal::CaptureStderr();
  hiscore_file(1);
  hiscore_file(1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("hiscore.dat"), std::string::npos);
  EXPECT_EQ(said.find("hiscore.dat"), said.rfind("hiscore.dat")) << said;
  EXPECT_EQ(player.best_sc, 500);
}

TEST_F(SavedFiles, ExistingFileSurvivesAFailedSave) {
  Write("data/hiscore.dat", {0x10, 0x27, 0, 0});
  // A directory where the temporary file would go makes the save fail.
  fs::create_directory("data/hiscore.dat.new");
  fs::create_directory("data/hiscore.dat.new/x");
  player.best_sc = 1;
  ::testing::internal::CaptureStderr();
  hiscore_file(1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read("data/hiscore.dat"), (std::vector<uint8_t>{0x10, 0x27, 0, 0}));
}
