/*
 * Tests locate_game_files and the saved-file code on a scratch tree under the temp directory that
 * stands in for a program prefix and a home directory. It checks which data folder is picked,
 * where saves go, and when the data folder is kept as a carry-over source. The fixture builds each
 * tree fresh and copies the global game_files in SetUp, then restores it in TearDown. That restore
 * is needed because the last test locates into the real game_files before calling hiscore_file and
 * glasses_file. Env builds a FileEnvironment from a program directory and an optional XDG value,
 * always with root_/home as HOME.
 */
#include "game/shell/file_locations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/saved_files.h"
#include "platform/user_dirs.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// A scratch tree standing for a machine: a prefix with the program in it and
// a home directory. game_files is put back afterwards.
class FileLocations : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and test name keep parallel runs and different tests apart, and remove_all clears a
    // tree left by a run that was killed.
    root_ = fs::temp_directory_path() /
            ("qk_locations_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    saved_ = game_files;
    // Globals and the player start reset, so the best score and glasses mode read later come only
    // from files this test writes.
    reset_globals();
    game_world.player = player_tag{};
  }
  void TearDown() override {
    game_files = saved_;
    std::error_code ignored;
    // The read-only test takes write permission away, so it is given back before removal. The
    // error_code forms keep TearDown from throwing when the folder or tree is absent.
    fs::permissions(root_ / "portable/data", fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }

  // An empty xdg behaves as unset, so saves fall under root_/home/.local/share/quasarok-3d, as the
  // second case at 631 shows.
  FileEnvironment Env(const fs::path& program_dir, const std::string& xdg = "") const {
    return {program_dir.string(), XdgSaveDirectory(xdg, (root_ / "home").string())};
  }
  // The layout `cmake --install` makes under root_/usr.
  fs::path Installed() {
    fs::create_directories(root_ / "usr/games");
    fs::create_directories(root_ / "usr/share/games/quasarok-3d");
    return root_ / "usr/games";
  }

  static void Write(const fs::path& path, Bytes bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path root_;
  GameFiles saved_;
};

}  // namespace

TEST_F(FileLocations, DataBesideTheProgramComesFirstThenTheInstalledPlace) {
  const fs::path installed_data = root_ / "usr/share/games/quasarok-3d";
  const fs::path xdg_saves = root_ / "home/.local/share/quasarok-3d";
  const struct {
    const char* what;
    std::vector<const char*> dirs;  // made under root_/usr before looking
    const char* file;               // a plain file made there too
    fs::path data, save, carry;
  } cases[] = {
      {"portable copy",
       {"games/data"},
       nullptr,
       root_ / "usr/games/data",
       root_ / "usr/games/data",
       {}},
      {"capitalised",
       {"games/Data"},
       nullptr,
       root_ / "usr/games/Data",
       root_ / "usr/games/Data",
       {}},
      {"installed",
       {"games", "share/games/quasarok-3d"},
       nullptr,
       installed_data,
       xdg_saves,
       installed_data},
      {"both: beside wins",
       {"games/data", "share/games/quasarok-3d"},
       nullptr,
       root_ / "usr/games/data",
       root_ / "usr/games/data",
       {}},
      {"a file named data is not the data",
       {"games", "share/games/quasarok-3d"},
       "games/data",
       installed_data,
       xdg_saves,
       installed_data},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty usr tree. The program is always in root_/usr/games, so
    // "beside" means root_/usr/games/data and "installed" means root_/usr/share/games/quasarok-3d.
    fs::remove_all(root_ / "usr");
    for (const char* dir : c.dirs) fs::create_directories(root_ / "usr" / dir);
    if (c.file) Write(root_ / "usr" / c.file, {1});
    GameFiles files;
    std::string error;
    ASSERT_TRUE(locate_game_files(Env(root_ / "usr/games"), files, error)) << c.what << error;
    EXPECT_EQ(files.data_dir, c.data.string()) << c.what;
    EXPECT_EQ(files.save_dir, c.save.string()) << c.what;
    EXPECT_EQ(files.carry_over_dir, c.carry.string()) << c.what;
    // A copy that saves in its own data folder has nothing to carry over. One that saves in the
    // home keeps the installed data as its carry-over source and is marked private.
    EXPECT_EQ(files.private_save_dir, !c.carry.empty()) << c.what;
  }
}

TEST_F(FileLocations, MissingDataNamesBothPlacesLookedIn) {
  fs::create_directories(root_ / "opt/bin");
  GameFiles files;
  // It is set beforehand to show that a failed lookup writes nothing into files.
  files.data_dir = "untouched";
  std::string error;
  EXPECT_FALSE(locate_game_files(Env(root_ / "opt/bin"), files, error));
  EXPECT_NE(error.find((root_ / "opt/bin/data").string()), std::string::npos) << error;
  EXPECT_NE(error.find((root_ / "opt/share/games/quasarok-3d").string()), std::string::npos)
      << error;
  EXPECT_EQ(files.data_dir, "untouched");
}

TEST_F(FileLocations, SavesGoUnderXdgDataHomeOrTheHomeDirectory) {
  const fs::path program = Installed();
  const std::string home_saves = (root_ / "home/.local/share/quasarok-3d").string();
  const std::string home = (root_ / "home").string();
  const struct {
    std::string xdg, home;
    std::string save;
  } cases[] = {
      {(root_ / "xdg").string(), home, (root_ / "xdg/quasarok-3d").string()},
      {"", home, home_saves},
      // Not absolute: ignored, never a folder under wherever the game started.
      {"relative/dir", home, home_saves},
      {(root_ / "xdg").string(), "relative/home", (root_ / "xdg/quasarok-3d").string()},
  };
  for (const auto& c : cases) {
    GameFiles files;
    std::string error;
    ASSERT_TRUE(
        locate_game_files({program.string(), XdgSaveDirectory(c.xdg, c.home)}, files, error));
    EXPECT_EQ(files.save_dir, c.save) << "XDG_DATA_HOME=" << c.xdg << " HOME=" << c.home;
  }

  // A relative HOME is passed over for the password database's, as an unset
  // one is.
  const char* old_home = std::getenv("HOME");
  // The old value is copied because setenv may invalidate getenv's pointer. HOME is restored
  // before any check runs.
  const std::string kept = old_home ? old_home : "";
  ::setenv("HOME", "relative/home", 1);
  const FileEnvironment env = process_file_environment();
  if (old_home) {
    ::setenv("HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  EXPECT_EQ(env.player_save_dir.find("relative/home"), std::string::npos) << env.player_save_dir;
  // Empty is allowed, for a machine where no home can be found at all.
  EXPECT_TRUE(env.player_save_dir.empty() || env.player_save_dir[0] == '/') << env.player_save_dir;
}

TEST_F(FileLocations, PortableCopyInAReadOnlyDirectorySavesInTheHome) {
#ifdef _WIN32
  GTEST_SKIP() << "folders have no mode bits to take away";
#else
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
#endif
  fs::create_directories(root_ / "portable/data");
  // With read and exec only, the data folder cannot take saves, so they go to the home and the
  // folder becomes the carry-over source.
  fs::permissions(root_ / "portable/data", fs::perms::owner_read | fs::perms::owner_exec);
  GameFiles files;
  std::string error;
  ASSERT_TRUE(locate_game_files(Env(root_ / "portable"), files, error));
  EXPECT_EQ(files.save_dir, (root_ / "home/.local/share/quasarok-3d").string());
  EXPECT_EQ(files.carry_over_dir, (root_ / "portable/data").string());
}

TEST_F(FileLocations, BestScoreIsCarriedOverOnceAndSavesGoToThePlayersDirectory) {
  const fs::path program = Installed();
  const fs::path data = root_ / "usr/share/games/quasarok-3d";
  const fs::path saves = root_ / "xdg/quasarok-3d";
  std::string error;
  ASSERT_TRUE(locate_game_files(Env(program, (root_ / "xdg").string()), game_files, error));
  // The score is four little-endian bytes: 0xE1 + 0x10 × 256 = 225 + 4096 = 4321.
  Write(data / "hiscore.dat", {0xE1, 0x10, 0, 0});  // 4321, left by an earlier copy
  Write(data / "anaglyph3d.dat", {2, 0, 0, 0});

  // The player's directory holds no files yet, so these reads fall back to the data folder.
  hiscore_file(0);
  glasses_file(1);
  EXPECT_EQ(game_world.player.best_sc, 4321);
  EXPECT_EQ(glasses_mode, 2);
  EXPECT_FALSE(fs::exists(root_ / "xdg")) << "nothing is made before the first save";

  game_world.player.best_sc = 5000;
  glasses_mode = 3;
  glasses_file(2);
  hiscore_file(1);
  // 5000 = 0x1388, written low byte first as 0x88, 0x13.
  EXPECT_EQ(Read(saves / "hiscore.dat"), (Bytes{0x88, 0x13, 0, 0}));
  EXPECT_EQ(Read(saves / "anaglyph3d.dat"), (Bytes{3, 0, 0, 0}));
#ifndef _WIN32
  for (const fs::path& dir : {root_ / "xdg", saves}) {
    struct stat st;
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    // Both the XDG folder and the game's folder under it are made with owner-only access.
    EXPECT_EQ(st.st_mode & 07777, 0700u) << dir;
  }
#endif
  EXPECT_EQ(Read(data / "hiscore.dat"), (Bytes{0xE1, 0x10, 0, 0})) << "the data is left alone";

  // From now on the player's own file counts, whatever the data holds.
  Write(data / "hiscore.dat", {0x0F, 0x27, 0, 0});
  game_world.player.best_sc = 0;
  glasses_mode = 0;
  // The data now holds 0x270F = 9999, yet the read returns 5000 from the player's file.
  hiscore_file(0);
  glasses_file(1);
  EXPECT_EQ(game_world.player.best_sc, 5000);
  EXPECT_EQ(glasses_mode, 3);
}
