/*
 * Tests file streams created in a ScratchDir. It covers four-byte little-endian integers and the
 * open modes given as read and write flags: 1,0 reads, 0,1 truncates and writes, and 1,1 keeps the
 * content. It also covers path resolution, which accepts backslashes and any letter case and
 * prefers an exact name. QueryFileKind is checked to give 0 for nothing usable, 1 for a file and 2
 * for a directory. Opens that cannot read or write give a null stream rather than one that fails
 * later. Tests that change the working directory restore it at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/paths.h"
#include "platform/stream.h"
#include "tests/platform/stream_test_dir.h"

using Bytes = std::vector<unsigned char>;

// ReadInt takes up to four bytes, lowest first, and builds the value from what the file holds. For
// example, E8 03 gives 0xE8 + 0x03 × 256 = 1000, an empty file gives 0, and bytes past the fourth
// are left unread.
TEST(StreamFile, ReadIntTakesWhatIsThereLowBytesFirst) {
  const struct {
    const char* what;
    Bytes content;
    int32_t value;
  } cases[] = {
      {"empty file", {}, 0},
      {"two bytes", {0xE8, 0x03}, 1000},
      {"exactly four", {0xD2, 0x04, 0x00, 0x00}, 1234},
      {"negative", {0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {"longer than four", {0x03, 0x00, 0x00, 0x00, 0x77, 0x88}, 3},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    dir.Write("value.dat", c.content);
    auto s = OpenStream(dir / "value.dat", 1, 0);
    ASSERT_NE(s, nullptr) << c.what;
    EXPECT_EQ(s->ReadInt(), c.value) << c.what;
    // The position advances by the bytes actually read, four at most.
    EXPECT_EQ(s->Pos(), static_cast<int>(std::min<size_t>(c.content.size(), 4))) << c.what;
    s->Close();
  }
}

TEST(StreamFile, WriteIntStoresLittleEndianAndTruncatesTheOldFile) {
  const struct {
    int32_t value;
    Bytes bytes;
  } cases[] = {{1234, {0xD2, 0x04, 0x00, 0x00}},
               {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
               {3, {0x03, 0x00, 0x00, 0x00}},
               {INT32_MIN, {0x00, 0x00, 0x00, 0x80}}};
  ScratchDir dir;
  for (const auto& c : cases) {
    // Eleven filler bytes, more than the four written, so any leftover of the old content would
    // show in the read-back.
    dir.Write("hiscore.dat", Bytes(11, 0x5A));  // longer than what replaces it
    auto s = OpenStream(dir / "hiscore.dat", 0, 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Size(), 0) << "opening for writing truncates at once";
    s->WriteInt(c.value);
    EXPECT_EQ(s->Size(), 4);
    s->Close();
    EXPECT_EQ(dir.Read("hiscore.dat"), c.bytes) << c.value;

    auto back = OpenStream(dir / "hiscore.dat", 1, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ReadInt(), c.value);
  }
}

// After Close the stream reports position and size 0, and a second Close leaves the four flushed
// bytes as they were.
TEST(StreamFile, CloseFlushesAndASecondCloseDoesNothing) {
  ScratchDir dir;
  auto s = OpenStream(dir / "out.dat", 0, 1);
  ASSERT_NE(s, nullptr);
  s->WriteInt(0x01020304);
  s->Close();
  EXPECT_EQ(dir.Read("out.dat"), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(s->Pos(), 0);
  EXPECT_EQ(s->Size(), 0);
  s->Close();
  EXPECT_EQ(dir.Read("out.dat").size(), 4u);
}

// A read-write open keeps the eight bytes. After the first int is read, writes continue at
// position 4, overwriting the second int with 7 and extending the file to 12 bytes with 9.
TEST(StreamFile, ReadWriteModeMixesReadsAndWrites) {
  ScratchDir dir;
  dir.Write("rw.dat", {1, 0, 0, 0, 2, 0, 0, 0});
  auto s = OpenStream(dir / "rw.dat", 1, 1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size(), 8) << "read-write keeps the content";
  EXPECT_EQ(s->ReadInt(), 1);
  s->WriteInt(7);
  s->WriteInt(9);  // past the old end
  EXPECT_EQ(s->Size(), 12);
  s->Seek(0);
  EXPECT_EQ(s->ReadInt(), 1);
  EXPECT_EQ(s->ReadInt(), 7);
  EXPECT_EQ(s->ReadInt(), 9);
  EXPECT_TRUE(s->Eof());
  s->Close();
  EXPECT_EQ(dir.Read("rw.dat"), (Bytes{1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0}));
}

// A stream opened read-only throws TStreamWriteException with this message when written to.
TEST(StreamFile, WritingToAReadOnlyFileRaisesTheWriteError) {
  ScratchDir dir;
  dir.Write("ro.dat", {1, 2, 3, 4});
  auto s = OpenStream(dir / "ro.dat", 1, 0);
  ASSERT_NE(s, nullptr);
  try {
    s->WriteInt(5);
    FAIL() << "no exception";
  } catch (const TStreamWriteException& e) {
    EXPECT_STREQ(e.what(), "Error writing to stream");
  }
}

// Every spelling, with slashes or backslashes and in any case, resolves to the one existing file,
// which is reported as kind 1 and reads as 1000.
TEST(StreamFile, BackslashesAndLetterCaseReachTheSameFile) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "data");
  dir.Write("data/hiscore.dat", {0xE8, 0x03, 0, 0});
  const std::string root = dir.path();
  for (const std::string& path : {root + "/data/hiscore.dat", root + "\\data\\hiscore.dat",
                                  root + "\\Data\\hiscore.dat", root + "/DATA/HiScore.DAT"}) {
    EXPECT_EQ(QueryFileKind(path), 1) << path;
    auto s = OpenStream(path, 1, 0);
    ASSERT_NE(s, nullptr) << path;
    EXPECT_EQ(s->ReadInt(), 1000) << path;
  }

  // A new file under a differently spelled directory lands in the existing one.
  auto w = OpenStream(root + "\\Data\\anaglyph3d.dat", 0, 1);
  ASSERT_NE(w, nullptr);
  w->WriteInt(3);
  w->Close();
  EXPECT_EQ(dir.Read("data/anaglyph3d.dat"), (Bytes{3, 0, 0, 0}));
#ifndef _WIN32  // where "Data" and "data" are two names
  // No second directory with the requested spelling appears.
  EXPECT_FALSE(std::filesystem::exists(dir / "Data"));
#endif
}

// The game's own form: relative, backslashed, the directory spelled two ways.
TEST(StreamFile, RelativeGamePathsShareOneDirectory) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "Data");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  auto w = OpenStream("data\\hiscore.dat", 0, 1);
  ASSERT_NE(w, nullptr);
  w->WriteInt(1234);
  w->Close();
  EXPECT_EQ(QueryFileKind("data"), 2);
  EXPECT_EQ(QueryFileKind("Data\\hiscore.dat"), 1);
  auto r = OpenStream("Data/hiscore.dat", 1, 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ReadInt(), 1234);
  // Restores the working directory before the final check, which reads by the scratch path.
  std::filesystem::current_path(before);
  EXPECT_EQ(dir.Read("Data/hiscore.dat"), (Bytes{0xD2, 0x04, 0, 0}));
}

// Linux only: Windows has no two names that differ in case alone.
#ifndef _WIN32
TEST(StreamFile, ExactNameWinsOverACaselessMatch) {
  // With both data and Data present, the exact spelling wins. When neither matches exactly, the
  // byte-wise smallest name is taken, Data before data since D sorts before d. A path whose first
  // part does not exist comes back as given.
  ScratchDir dir;
  std::filesystem::create_directory(dir / "data");
  std::filesystem::create_directory(dir / "Data");
  dir.Write("Data/x.dat", {2});
  dir.Write("data/x.dat", {1});
  EXPECT_EQ(ResolvePath(dir / "Data\\x.dat"), dir / "Data/x.dat");
  EXPECT_EQ(ResolvePath(dir / "DATA\\x.dat"), dir / "Data/x.dat") << "smallest name";
  EXPECT_EQ(ResolvePath(dir / "nothing/Data/x.dat"), dir / "nothing/Data/x.dat");
}

#endif

// Kind 0 is expected for missing paths, names with < or >, the empty path and the null device; 2
// for a directory in any case; and 1 for a regular file, even an empty one.
TEST(StreamFile, QueryFileKind) {
  ScratchDir dir;
  std::filesystem::create_directory(dir / "data");
  dir.Write("data/hiscore.dat", {});
  const struct {
    std::string path;
    int kind;
  } cases[] = {
      {dir / "missing.dat", 0},
      {dir / "data", 2},
      {dir / "DATA", 2},
      {dir / "data\\hiscore.dat", 1},
      {dir / "data/<hiscore.dat", 0},
      {dir / "data>", 0},
      {"", 0},
#ifdef _WIN32
      {"NUL", 0},
#else
      {"/dev/null", 0},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(QueryFileKind(c.path), c.kind) << c.path;
}

// A directory named like the file, or a file we may not read: the open
// gives no stream instead of a stream whose first read throws.
TEST(StreamFile, UnreadablePathsOpenToNothing) {
  // A directory sitting at the file's path makes every open mode return null, and so does writing
  // under a directory that does not exist.
  ScratchDir dir;
  std::filesystem::create_directories(dir / "data/hiscore.dat");
  EXPECT_EQ(QueryFileKind(dir / "data\\hiscore.dat"), 2);
  EXPECT_EQ(OpenStream(dir / "data\\hiscore.dat", 1, 0), nullptr);
  EXPECT_EQ(ReadStream(dir / "data\\hiscore.dat"), nullptr);
  EXPECT_EQ(OpenStream(dir / "data\\hiscore.dat", 1, 1), nullptr);
  EXPECT_EQ(WriteStream(dir / "data\\hiscore.dat"), nullptr);
  EXPECT_EQ(WriteStream(dir / "missing_dir\\hiscore.dat"), nullptr);
}

// Permissions, pipes of our own and /proc: Linux only.
#ifndef _WIN32
TEST(StreamFile, FileWithoutReadPermissionOpensToNothing) {
  ScratchDir dir;
  dir.Write("secret.dat", {1, 2, 3, 4});
  // The scratch directory is opened to others so the child, after dropping privileges, can reach
  // the file, whose mode 0 denies reading. QueryFileKind still reports it as a file while the open
  // gives null.
  chmod(dir.path().c_str(), 0755);
  chmod((dir / "secret.dat").c_str(), 0);
  // Root reads anything, so the open runs in a child that drops to nobody.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        _exit(OpenStream(dir / "secret.dat", 1, 0) == nullptr &&
                      QueryFileKind(dir / "secret.dat") == 1
                  ? 0
                  : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A pipe has no position, so Pos gives -1. ReadStream copies its five bytes into a stream that
// knows its size and reads them back.
TEST(StreamFile, PipesCannotTellTheirPositionAndAreReadIntoMemory) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const unsigned char data[] = {0xD2, 0x04, 0x00, 0x00, 0x2A};
  ASSERT_EQ(write(fds[1], data, sizeof data), static_cast<ssize_t>(sizeof data));
  close(fds[1]);
  auto piped = TCStream::CreateWithCStream(fdopen(fds[0], "rb"), TCStream::MODE_READ);
  ASSERT_NE(piped, nullptr);
  EXPECT_EQ(piped->Pos(), -1);

  auto s = ReadStream(piped);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size(), 5);
  EXPECT_EQ(s->ReadInt(), 1234);
  EXPECT_EQ(s->ReadByte(), 0x2A);
  EXPECT_TRUE(s->Eof());
}

TEST(StreamFile, ProgramDirectoryBecomesTheWorkingDirectory) {
  // ProgramDirectory must match the canonical parent of /proc/self/exe, and the working directory
  // is restored afterwards.
  const auto before = std::filesystem::current_path();
  const auto exe_dir = std::filesystem::canonical("/proc/self/exe").parent_path();
  EXPECT_EQ(ProgramDirectory(), exe_dir.string());
  ASSERT_TRUE(ChangeToProgramDirectory());
  EXPECT_EQ(std::filesystem::current_path(), exe_dir);
  std::filesystem::current_path(before);
}
#else
// The module's own name, in UTF-8 with forward slashes.
TEST(StreamFile, ProgramDirectoryBecomesTheWorkingDirectory) {
  // The Windows form must be non-empty, use only forward slashes and contain the test executable,
  // and the working directory is restored afterwards.
  const auto before = std::filesystem::current_path();
  const std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.find('\\'), std::string::npos) << dir;
  EXPECT_EQ(QueryFileKind(dir + "/test_platform.exe"), 1) << dir;
  ASSERT_TRUE(ChangeToProgramDirectory());
  EXPECT_EQ(QueryFileKind("test_platform.exe"), 1);
  std::filesystem::current_path(before);
}
#endif
