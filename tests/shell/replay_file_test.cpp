// The recording reader faces whatever file it is handed: everything it takes
// must be bounded, everything it refuses must be named.

#include "game/shell/replay_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/event.h"

namespace fs = std::filesystem;

namespace {

// Fault recordings are read from the source tree, so QK_SOURCE_DIR must be defined at compile
// time; file names are appended directly, hence the trailing slash.
const std::string kFaults = std::string(QK_SOURCE_DIR) + "/tests/replays/faults/";

// Gives each test its own scratch directory, named by process id and test name, so tests and
// concurrent runs never share files.
class ReplayFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qk_replay_file_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers from an earlier run with the same pid and test name are cleared first, so the
    // fifos and links made below never meet an existing name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Feeds text straight to the parser through a string stream, skipping every file check, with
// "test" passed as the source name.
bool Parse(const std::string& text, ReplayLog& log, std::string& error) {
  std::istringstream in(text);
  return parse_replay(in, "test", log, error);
}

const char kHead[] = "quasarok-replay 1\nseed 1\nbest 0\nglasses 0\n";

// VmSize in /proc/self/status is given in kB and returned here in bytes; 0 when no such line is
// found.
long AddressSpaceBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kb = 0;
  while (status >> key) {
    if (key == "VmSize:" && status >> kb) return kb * 1024;
    // Skips the rest of any other line, up to 1 KB, so the next read starts at a key.
    status.ignore(1 << 10, '\n');
  }
  return 0;
}

// Reads `path` in a child whose address space may grow by `room` bytes only.
// 0: read, 1: refused, anything else: the child ran out of memory or died.
int ReadWithin(const std::string& path, long room) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The limit is the child's own current size plus room, so only what read_replay allocates
    // counts: 100 MB in use with 16 MB of room caps the child at 116 MB.
    const rlim_t limit = static_cast<rlim_t>(AddressSpaceBytes() + room);
    const rlimit rl{limit, limit};
    // Exit codes 4 and 3 are distinct from the 0 (read) and 1 (refused) the tests expect, so a
    // failed setrlimit or a thrown bad_alloc fails the test.
    if (::setrlimit(RLIMIT_AS, &rl) != 0) ::_exit(4);
    try {
      ReplayLog log;
      std::string error;
      ::_exit(read_replay(path, log, error) ? 0 : 1);
    } catch (...) {
      ::_exit(3);
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal maps to 128 plus its number, so it never matches 0 or 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST_F(ReplayFile, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);  // would block an open for ever
  // Each path must be refused with a message naming both its kind and the path itself.
  const struct {
    std::string path;
    const char* says;
  } cases[] = {
      {"/dev/zero", "is a device"},
      {Path("fifo"), "is a pipe"},
      {dir_.string(), "is a directory"},
      {Path("missing"), "cannot open"},
  };
  for (const auto& c : cases) {
    ReplayLog log;
    std::string error;
    EXPECT_FALSE(read_replay(c.path, log, error)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
}

TEST_F(ReplayFile, EndBeyondADayAndOverlongLinesAreRefused) {
  ReplayLog log;
  std::string error;
  EXPECT_FALSE(read_replay(kFaults + "end_huge.qkr", log, error));
  EXPECT_NE(error.find("24 hours"), std::string::npos) << error;

  // Frames in 24 hours at 60 per second: 24·60·60·60 = 5,184,000; that end is accepted, one more
  // is refused.
  const long day = 24L * 60 * 60 * 60;
  EXPECT_TRUE(Parse(kHead + std::string("end ") + std::to_string(day) + "\n", log, error)) << error;
  EXPECT_FALSE(Parse(kHead + std::string("end ") + std::to_string(day + 1) + "\n", log, error));
  // An event whose frame lies past a day is refused even when the end line is small.
  EXPECT_FALSE(
      Parse(kHead + std::string("e ") + std::to_string(day + 1) + " 0 513 27 0 0 0\n" + "end 1\n",
            log, error));

  // A line without end (think /dev/zero copied to a file) stops at the bound.
  for (const std::string& text :
       {kHead + std::string(1 << 20, ' ') + "\nend 1\n", std::string(1 << 20, '\0')}) {
    // Both a megabyte of spaces on one line and a megabyte of NUL bytes with no newline must be
    // refused rather than held whole.
    EXPECT_FALSE(Parse(text, log, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(Parse(
      kHead + std::string("e 1 0 513 27 0 0 0") + std::string(kReplayMaxLine, ' ') + "\nend 1\n",
      log, error));
  EXPECT_NE(error.find("line 5"), std::string::npos) << error;
}

// Extreme positions and wheel steps are clamped as they are read, so nothing
// downstream sums them into an overflow.
TEST_F(ReplayFile, ExtremeEventValuesAreClamped) {
  // Each file's event of the given id must come back with values pinned to kEventValueMin or
  // kEventValueMax.
  const struct {
    const char* file;
    int32_t id, data, x, y;
  } cases[] = {
      {"mouse_intmin.qkr", EVENT_MOUSEMOVE, 0, kEventValueMin, kEventValueMin},
      {"wheel_overflow.qkr", EVENT_MOUSEWHEEL, kEventValueMax, 0, 0},
      {"joy_push_intmax.qkr", EVENT_MOUSEMOVE, 0, kEventValueMax, kEventValueMax},
  };
  for (const auto& c : cases) {
    ReplayLog log;
    std::string error;
    ASSERT_TRUE(read_replay(kFaults + c.file, log, error)) << error;
    // Without this flag a file whose event was dropped rather than clamped would pass the loop
    // unchecked.
    bool seen = false;
    for (const ReplayEvent& e : log.events) {
      if (e.id != c.id) continue;
      seen = true;
      EXPECT_EQ(e.data, c.data) << c.file;
      EXPECT_EQ(e.x, c.x) << c.file;
      EXPECT_EQ(e.y, c.y) << c.file;
    }
    EXPECT_TRUE(seen) << c.file;
  }
}

TEST_F(ReplayFile, RecordingsGoOnlyToFilesOrNewNames) {
  // A dangling link counts as a new name and is accepted; a link to /dev/null is refused like the
  // device itself.
  std::ofstream(Path("old.qkr")) << "x";
  fs::create_symlink(Path("old.qkr"), Path("link.qkr"));
  fs::create_symlink(Path("new.qkr"), Path("dangling.qkr"));
  fs::create_symlink("/dev/null", Path("device_link.qkr"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  const struct {
    std::string path;
    bool ok;
  } cases[] = {
      {Path("old.qkr"), true},      {Path("fresh.qkr"), true}, {Path("link.qkr"), true},
      {Path("dangling.qkr"), true}, {"/dev/full", false},      {Path("device_link.qkr"), false},
      {Path("fifo"), false},        {dir_.string(), false},    {Path("missing/new.qkr"), false},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(can_record_into(c.path, error), c.ok) << c.path;
    // Acceptance and an empty error go together: every refusal must explain itself.
    EXPECT_EQ(error.empty(), c.ok) << c.path << ": " << error;
  }

  // A folder the player may not write, checked as a player (root writes
  // anywhere): the recording could never be renamed into it.
  fs::create_directory(dir_ / "locked");
  // Read and execute only: entries can be listed but none created.
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  const pid_t child = ::fork();
  if (child == 0) {
    // Root ignores mode bits, so a root child becomes uid and gid 65534; the group is set first,
    // since after dropping the user id it could no longer be changed.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    std::string error;
    const bool refused = !can_record_into(Path("locked/game.qkr"), error) &&
                         error.find("is not writable") != std::string::npos;
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Exit 0 means the path was refused with the "is not writable" message; 1 or 2 mean it was not,
  // or privileges could not be dropped.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(ReplayFile, WritingThroughALinkReplacesItsTarget) {
  fs::create_directory(dir_ / "real");
  std::ofstream(Path("real/game.qkr")) << "old";
  // A relative link target resolves against the link's own directory, so game.qkr points at
  // real/game.qkr.
  fs::create_symlink("real/game.qkr", Path("game.qkr"));
  ReplayLog log;
  log.version = 2;
  log.seed = 7;
  log.end_frame = 3;
  log.events.push_back({1, 0, EVENT_KEYDOWN, 27, 0, 0, 0});
  std::string error;
  ASSERT_TRUE(write_replay(Path("game.qkr"), log, error)) << error;
  // The link survives the write and no game.qkr.new is left beside its target.
  EXPECT_TRUE(fs::is_symlink(Path("game.qkr")));
  EXPECT_FALSE(fs::exists(Path("real/game.qkr.new")));

  ReplayLog back;
  ASSERT_TRUE(read_replay(Path("real/game.qkr"), back, error)) << error;
  EXPECT_EQ(back.seed, 7);
  EXPECT_EQ(back.end_frame, 3);
  ASSERT_EQ(back.events.size(), 1u);
  EXPECT_EQ(back.events[0].data, 27);
}

// Each refusal names the line and what is wrong with it; the limits sit just
// where the game's own input ends.
TEST_F(ReplayFile, HeaderAndCountsOutOfRangeAreRefused) {
  // Accepted below with 65535 in that field, while the same line with 36001 is refused as a bad
  // hat and one with a field too few as a bad read.
  const std::string jr_centred = "jr 0 1 0 65535 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  // Ranges kept: best from 0 to 2147483647, jc from 0 to 256, each header record at most once,
  // nothing after end.
  const struct {
    std::string text;
    const char* says;  // nullptr: accepted
  } cases[] = {
      {"quasarok-replay 1\nseed 1\nbest 0\nglasses 0\nseed 5\nend 1\n", "second 'seed'"},
      {kHead + std::string("best 7\nend 1\n"), "second 'best'"},
      {kHead + std::string("glasses 2\nend 1\n"), "second 'glasses'"},
      {"quasarok-replay 1\nseed 1\nbest -1\nglasses 0\nend 1\n", "bad best score"},
      {"quasarok-replay 1\nseed 1\nbest -2147483648\nglasses 0\nend 1\n", "bad best score"},
      {"quasarok-replay 1\nseed 1\nbest 2147483647\nglasses 0\nend 1\n", nullptr},
      {"quasarok-replay 1\nseed 1\nbest 0\nglasses 5\nend 1\n", "bad glasses mode"},
      {"quasarok-replay 1\nseed 1\nbest 0\nend 1\n", "lacks its start record"},
      {kHead + std::string("jc 256\njc 0\njc 1\nend 1\n"), nullptr},
      {kHead + std::string("jc 257\nend 1\n"), "bad joystick answer"},
      {kHead + std::string("jc -1\nend 1\n"), "bad joystick answer"},
      {kHead + std::string("jc 2147483648\nend 1\n"), "bad joystick answer"},
      {kHead + jr_centred + "end 1\n", nullptr},
      {kHead + std::string("jr 0 1 0 36001 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nend 1\n"),
       "bad joystick hat"},
      {kHead + std::string("jr 0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nend 1\n"),
       "bad joystick read"},
      {kHead + std::string("jr 0 1 4294967296 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nend 1\n"),
       "bad joystick read"},
      {kHead + std::string("jr 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nend 1\n"),
       "bad joystick read"},
      {kHead + std::string("e 1 -1 513 27 0 0 0\nend 1\n"), "bad event"},
      {kHead + std::string("e 1 0 513 27 0 0 0 9\nend 1\n"), "unexpected '9'"},
      {kHead + std::string("end 1\nend 1\n"), "data after the end"},
  };
  for (const auto& c : cases) {
    ReplayLog log;
    std::string error;
    EXPECT_EQ(Parse(c.text, log, error), c.says == nullptr) << c.text << error;
    if (c.says) {
      EXPECT_NE(error.find(c.says), std::string::npos) << c.text << error;
    }
  }

  for (const char* file : {"dup_header_best_min.qkr", "jc_count_intmax.qkr"}) {
    ReplayLog log;
    std::string error;
    EXPECT_FALSE(read_replay(kFaults + file, log, error)) << file;
    EXPECT_NE(error.find("corrupt at line 5"), std::string::npos) << error;
  }
}

// A foreign file is judged by its first few KB, and a long recording needs
// about twice its size, not the file plus copies of it plus a doubled array.
TEST_F(ReplayFile, MemoryFollowsTheRecordsKept) {
  // A sparse 1000 MB file costs no disk, but the reader, given only 16 MB of room, must refuse it
  // (exit 1) rather than run out of memory.
  const std::string sparse = Path("sparse.qkr");
  { std::ofstream(sparse) << ""; }
  fs::resize_file(sparse, 1000L << 20);
  EXPECT_EQ(ReadWithin(sparse, 16L << 20), 1);

  const std::string big = Path("big.qkr");
  // 2 M lines of 16 bytes each, written as 512 blocks of 4096, make a file of about 32 MB; the
  // budget is then about 80 MB.
  const long events = 2L << 20;
  const std::string event = "e 0 0 0 0 0 0 0\n";  // the shortest event line
  {
    std::ofstream out(big, std::ios::binary);
    out << kHead;
    const std::string block = [&] {
      std::string b;
      for (int i = 0; i < 4096; ++i) b += event;
      return b;
    }();
    for (long i = 0; i < events / 4096; ++i) out << block;
    out << "end 0\n";
  }
  const long size = static_cast<long>(fs::file_size(big));
  EXPECT_EQ(ReadWithin(big, 2 * size + (16L << 20)), 0) << size << " bytes";
}

// Version 2 says whether the attract cycle was on; version 1 had none, and
// reads as made with it off.
TEST_F(ReplayFile, TheAttractRecordComesWithVersionTwo) {
  // Versions 2 and 3 require the attract record, version 1 rejects it as unknown, and version 4 is
  // refused outright.
  const struct {
    std::string text;
    const char* says;  // nullptr: accepted
    bool attract;
  } cases[] = {
      {"quasarok-replay 1\nseed 1\nbest 0\nglasses 0\nend 1\n", nullptr, false},
      {"quasarok-replay 2\nseed 1\nbest 0\nglasses 0\nattract 1\nend 1\n", nullptr, true},
      {"quasarok-replay 2\nseed 1\nbest 0\nglasses 0\nattract 0\nend 1\n", nullptr, false},
      {"quasarok-replay 2\nseed 1\nbest 0\nglasses 0\nend 1\n", "lacks its start record", false},
      {"quasarok-replay 1\nseed 1\nbest 0\nglasses 0\nattract 1\nend 1\n", "unknown record", false},
      {"quasarok-replay 2\nseed 1\nbest 0\nglasses 0\nattract 2\nend 1\n", "bad attract", false},
      {"quasarok-replay 2\nattract 1\nattract 1\nseed 1\nbest 0\nglasses 0\nend 1\n",
       "second 'attract'", false},
      {"quasarok-replay 3\nseed 1\nbest 0\nglasses 0\nattract 1\nend 1\n", nullptr, true},
      {"quasarok-replay 3\nseed 1\nbest 0\nglasses 0\nend 1\n", "lacks its start record", false},
      {"quasarok-replay 4\nseed 1\nbest 0\nglasses 0\nattract 1\nend 1\n", "version 4", false},
  };
  for (const auto& c : cases) {
    ReplayLog log;
    std::string error;
    EXPECT_EQ(Parse(c.text, log, error), c.says == nullptr) << c.text;
    if (c.says) {
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    } else {
      EXPECT_EQ(log.attract, c.attract) << c.text;
    }
  }

  // A ReplayLog with attract set is written and read back, so whatever version the writer stamps,
  // the attract record must survive the round trip.
  ReplayLog log;
  log.attract = true;
  log.end_frame = 5;
  std::string error;
  ASSERT_TRUE(write_replay(Path("game.qkr"), log, error)) << error;
  ReplayLog back;
  ASSERT_TRUE(read_replay(Path("game.qkr"), back, error)) << error;
  EXPECT_TRUE(back.attract);
}
