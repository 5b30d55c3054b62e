#include "game/shell/saved_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/shell/game_world.h"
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
    game_world.player = player_tag{};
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
  EXPECT_EQ(game_world.player.best_sc, 0);

  game_world.player.best_sc = 1234;
  glasses_mode = 3;
  glasses_file(2);
  hiscore_file(1);
  // "data" and "Data" are one directory.
  EXPECT_EQ(Read("data/hiscore.dat"), (std::vector<uint8_t>{0xD2, 0x04, 0x00, 0x00}));
  EXPECT_EQ(Read("data/anaglyph3d.dat"), (std::vector<uint8_t>{3, 0, 0, 0}));
#ifndef _WIN32  // where "Data" is another name
  EXPECT_FALSE(fs::exists("Data"));
#endif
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
      // Scores never go below 0: a negative best is damage and loads as 0.
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0},
      {{0x65, 0x9B, 0x09, 0xE3}, 0},
  };
  for (const auto& c : cases) {
    Write("data/hiscore.dat", c.bytes);
    game_world.player.best_sc = 99;
    hiscore_file(0);
    EXPECT_EQ(game_world.player.best_sc, c.best) << c.bytes.size() << " bytes";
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
  game_world.player.best_sc = 77;
  hiscore_file(0);
  EXPECT_EQ(game_world.player.best_sc, 0);
  glasses_file(1);  // not a regular file: flat mode stays
  EXPECT_EQ(glasses_mode, 0);
}

TEST_F(SavedFiles, UnwritableDirectoryIsReportedOnceAndPlayGoesOn) {
#ifdef _WIN32
  const bool privileged = true;  // folders have no mode bits to take away
#else
  const bool privileged = ::geteuid() == 0;
#endif
  if (privileged) {
    // root writes anywhere; a missing directory fails the same way.
    fs::remove_all("data");
  } else {
    fs::permissions("data", fs::perms::owner_read | fs::perms::owner_exec);
  }
  game_world.player.best_sc = 500;
  ::testing::internal::CaptureStderr();
  hiscore_file(1);
  hiscore_file(1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("hiscore.dat"), std::string::npos);
  EXPECT_EQ(said.find("hiscore.dat"), said.rfind("hiscore.dat")) << said;
  EXPECT_NE(said.find("playing on without it"), std::string::npos) << said;
  EXPECT_EQ(game_world.player.best_sc, 500);

  // At exit there is no playing on: each loss is said, again.
  glasses_mode = 3;
  ::testing::internal::CaptureStderr();
  glasses_file(2, true);
  hiscore_file(1, true);
  const std::string at_exit = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(at_exit.find("the glasses choice was not saved"), std::string::npos) << at_exit;
  EXPECT_NE(at_exit.find("the best score was not saved"), std::string::npos) << at_exit;
  EXPECT_EQ(at_exit.find("playing on"), std::string::npos) << at_exit;
}

// A copy killed halfway through a save leaves its temporary file behind; the
// next save, holding the lock, clears it (and the one name older copies used).
TEST_F(SavedFiles, StaleTemporaryFilesAreClearedAtTheNextSave) {
  Write("data/hiscore.dat", {0x10, 0x27, 0, 0});
  for (const char* stale : {"data/hiscore.dat.new", "data/hiscore.dat.new-Ab12Cd"}) {
    Write(stale, {0});
  }
  fs::create_directory("data/hiscore.dat.new-keepme");  // not ours: left alone
  Write("data/anaglyph3d.dat.new-Ab12Cd", {0});         // another file's: its own save clears it
  hiscore_file(0);
  game_world.player.best_sc = 20000;
  hiscore_file(1);
  EXPECT_EQ(Read("data/hiscore.dat"), (std::vector<uint8_t>{0x20, 0x4E, 0, 0}));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator("data")) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"anaglyph3d.dat.new-Ab12Cd", "hiscore.dat",
                                            "hiscore.dat.new-keepme", "saves.lock"}));
}

// Another copy of the game saved while this one ran. This copy's save keeps
// the higher best score and the glasses choice made most recently on purpose.
TEST_F(SavedFiles, SavesMergeWithWhatAnotherCopySaved) {
  enum Other { kHigherBest, kLowerBest, kGlasses, kNothing };
  for (const Other other : {kHigherBest, kLowerBest, kGlasses, kNothing}) {
    for (const bool played : {true, false}) {
      for (const bool chose_glasses : {true, false}) {
        Write("data/hiscore.dat", {0xE8, 0x03, 0, 0});  // 1000
        Write("data/anaglyph3d.dat", {1, 0, 0, 0});
        glasses_file(1);
        hiscore_file(0);
        // The other copy's save lands while this one plays.
        if (other == kHigherBest) Write("data/hiscore.dat", {0x72, 0x06, 0, 0});  // 1650
        if (other == kLowerBest) Write("data/hiscore.dat", {100, 0, 0, 0});
        if (other == kGlasses) Write("data/anaglyph3d.dat", {4, 0, 0, 0});
        if (played) game_world.player.best_sc = 1200;
        if (chose_glasses) glasses_mode = 2;
        glasses_file(2);
        hiscore_file(1);

        const int32_t on_disk = other == kHigherBest ? 1650 : other == kLowerBest ? 100 : 1000;
        const int32_t best = std::max(on_disk, played ? 1200 : 1000);
        const int glasses = chose_glasses ? 2 : other == kGlasses ? 4 : 1;
        const std::string what = "other " + std::to_string(other) + ", played " +
                                 std::to_string(played) + ", glasses " +
                                 std::to_string(chose_glasses);
        EXPECT_EQ(Read("data/hiscore.dat"),
                  (std::vector<uint8_t>{static_cast<uint8_t>(best), static_cast<uint8_t>(best >> 8),
                                        0, 0}))
            << what;
        EXPECT_EQ(Read("data/anaglyph3d.dat"),
                  (std::vector<uint8_t>{static_cast<uint8_t>(glasses), 0, 0, 0}))
            << what;
        // The game goes on with its own values: a replay of it must not see
        // another copy's file.
        EXPECT_EQ(game_world.player.best_sc, played ? 1200 : 1000) << what;
      }
    }
  }
}

// A new best is saved when it is reached, once; the exit save stays.
TEST_F(SavedFiles, NewBestIsSavedOnceWhenReached) {
  Write("data/hiscore.dat", {100, 0, 0, 0});
  hiscore_file(0);
  save_new_best();  // nothing new: the file is not even rewritten
  fs::remove("data/hiscore.dat");
  save_new_best();
  EXPECT_FALSE(fs::exists("data/hiscore.dat"));
  game_world.player.best_sc = 150;
  save_new_best();
  EXPECT_EQ(Read("data/hiscore.dat"), (std::vector<uint8_t>{150, 0, 0, 0}));
  fs::remove("data/hiscore.dat");
  save_new_best();
  EXPECT_FALSE(fs::exists("data/hiscore.dat"));
  hiscore_file(1, true);
  EXPECT_EQ(Read("data/hiscore.dat"), (std::vector<uint8_t>{150, 0, 0, 0}));
}

// Permissions, links, pipes and devices as Linux has them.
#ifndef _WIN32
// A file that exists but cannot be read may hold a score worth keeping: it is
// never written over, and the player is told once. Root reads anything, so
// the game runs in a child that drops to nobody.
TEST_F(SavedFiles, UnreadableFilesAreNeverWrittenOver) {
  Write("data/hiscore.dat", {0x39, 0x30, 0, 0});  // 12345
  Write("data/anaglyph3d.dat", {2, 0, 0, 0});
  fs::permissions(dir_, fs::perms::all);
  fs::permissions("data", fs::perms::all);  // so a save could replace them
  fs::permissions("data/hiscore.dat", fs::perms::none);
  fs::permissions("data/anaglyph3d.dat", fs::perms::none);
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(2);
        // What the game says goes to a file, to be counted.
        std::FILE* said_file = std::tmpfile();
        const int real_stderr = ::dup(2);
        if (!said_file || ::dup2(::fileno(said_file), 2) < 0) _exit(3);
        glasses_file(1);
        hiscore_file(0);
        const bool defaults = glasses_mode == 0 && game_world.player.best_sc == 0;
        for (int run = 0; run < 2; ++run) {
          glasses_file(2);
          hiscore_file(1);
        }
        std::fflush(stderr);
        std::rewind(said_file);
        std::string said(4096, '\0');
        said.resize(std::fread(said.data(), 1, said.size(), said_file));
        ::dup2(real_stderr, 2);
        std::fputs(said.c_str(), stderr);
        const auto once = [&](const char* name) {
          const size_t at = said.find(name);
          return at != std::string::npos && at == said.rfind(name);
        };
        _exit(defaults && once("hiscore.dat") && once("anaglyph3d.dat") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "cannot read");
  EXPECT_EQ(Read("data/hiscore.dat"), (std::vector<uint8_t>{0x39, 0x30, 0, 0}));
  EXPECT_EQ(Read("data/anaglyph3d.dat"), (std::vector<uint8_t>{2, 0, 0, 0}));
}

// Saving through a symbolic link writes its target and keeps the link; a
// device, pipe or directory standing at the path is never replaced.
TEST_F(SavedFiles, SavesGoThroughLinksAndNeverReplaceOtherKinds) {
  fs::create_directory("elsewhere");
  Write("elsewhere/best.dat", {1, 0, 0, 0});
  fs::create_symlink("../elsewhere/best.dat", "data/hiscore.dat");
  // A link to a file that does not exist yet creates it.
  fs::create_symlink(dir_ / "elsewhere/glasses.dat", "data/anaglyph3d.dat");
  hiscore_file(0);
  EXPECT_EQ(game_world.player.best_sc, 1);
  game_world.player.best_sc = 1234;
  glasses_mode = 3;
  hiscore_file(1);
  glasses_file(2);
  EXPECT_TRUE(fs::is_symlink("data/hiscore.dat"));
  EXPECT_TRUE(fs::is_symlink("data/anaglyph3d.dat"));
  EXPECT_EQ(Read("elsewhere/best.dat"), (std::vector<uint8_t>{0xD2, 0x04, 0, 0}));
  EXPECT_EQ(Read("elsewhere/glasses.dat"), (std::vector<uint8_t>{3, 0, 0, 0}));
  EXPECT_FALSE(fs::exists("elsewhere/best.dat.new"));

  fs::remove("data/hiscore.dat");
  fs::remove("data/anaglyph3d.dat");
  ASSERT_EQ(::mkfifo("data/hiscore.dat", 0644), 0);
  fs::create_symlink("/dev/null", "data/anaglyph3d.dat");
  ::testing::internal::CaptureStderr();
  hiscore_file(0);
  hiscore_file(1);
  glasses_file(2);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(fs::status("data/hiscore.dat").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  EXPECT_NE(said.find("hiscore.dat"), std::string::npos) << said;
  EXPECT_NE(said.find("/dev/null"), std::string::npos) << said;
}

// An existing file keeps its permission bits when it is replaced.
TEST_F(SavedFiles, ReplacedFileKeepsItsMode) {
  Write("data/hiscore.dat", {1, 0, 0, 0});
  fs::permissions("data/hiscore.dat", fs::perms::owner_read | fs::perms::owner_write);
  game_world.player.best_sc = 7;
  hiscore_file(1);
  EXPECT_EQ(fs::status("data/hiscore.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Read("data/hiscore.dat"), (std::vector<uint8_t>{7, 0, 0, 0}));
}
#endif
