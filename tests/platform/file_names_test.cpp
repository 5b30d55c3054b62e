// UTF-8 paths reach std::filesystem and come back as they were, whatever
// the system's own names are made of.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "tests/platform/stream_test_dir.h"

namespace fs = std::filesystem;

TEST(FileNames, UnicodeFoldersAreFoundListedAndRemoved) {
  const ScratchDir dir;
  // The names cover accented Latin, CJK, a space, and an emoji outside the Basic Multilingual
  // Plane.
  for (const std::string folder : {"plain", "Zoë", "游戏", "with space", "ÆØÅ 🚀"}) {
    const std::string sub = dir / folder;
    ASSERT_TRUE(fs::create_directory(FsPath(sub))) << folder;
    const std::string file = sub + "/a.qkr";
    std::FILE* f = OpenCFile(file, "wb");
    ASSERT_NE(f, nullptr) << folder;
    std::fclose(f);

    EXPECT_TRUE(fs::is_regular_file(FsPath(file))) << folder;
    int listed = 0;
    for (const auto& entry : fs::directory_iterator(FsPath(sub))) {
      // Each listed entry, converted back to UTF-8, must equal the string it was created from byte
      // for byte.
      EXPECT_EQ(Utf8Path(entry.path()), file) << folder;
      ++listed;
    }
    EXPECT_EQ(listed, 1) << folder;
    EXPECT_TRUE(fs::remove(FsPath(file))) << folder;
    // After removal, opening the same name for reading must fail.
    EXPECT_EQ(OpenCFile(file, "rb"), nullptr) << folder;
  }
}
