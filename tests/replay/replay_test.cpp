// Recorded games must unfold exactly as they did when they were played:
// same score, level, lives, objects and play-field state, to the frame.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

using GameRun = ProgramRun;

std::string Quote(const std::string& arg) {
  return ShellQuote(arg);
}

// `setup`: shell commands run before the program on Linux (limits,
// environment).
GameRun RunGame(const std::string& args, const std::string& setup = "",
                const std::string& program = QK_GAME_PROGRAM) {
  return RunProgram(program, args, setup);
}

GameRun Replay(const std::string& file) {
  return RunGame("--replay " + Quote(file) + " --fast --headless --report");
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Names the first figure that differs, so a failure says where it diverged.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  while (true) {
    const bool more_e = static_cast<bool>(std::getline(e, le));
    const bool more_a = static_cast<bool>(std::getline(a, la));
    if (!more_e && !more_a) return "";
    if (le != la || more_e != more_a) return "expected '" + le + "', got '" + la + "'";
  }
}

class RecordedGame : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(RecordedGame, ReplaysToTheRecordedFinalState) {
  const std::string base = std::string(QK_REPLAY_DIR) + "/" + GetParam();
  const std::string expected = ReadFile(base + ".report");
  ASSERT_FALSE(expected.empty());
  const GameRun run = Replay(base + ".qkr");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(FirstDifference(expected, run.out), "");
}

INSTANTIATE_TEST_SUITE_P(Sessions, RecordedGame,
                         ::testing::Values("lose", "bonus", "saucer", "pause", "attract", "demo",
                                           "stereo", "pad", "pad_waiting"));

// Damage frames repaint and present only what changed, on a surface that
// keeps its pixels: every picture they hand to the window system must be the
// one full frames hand over, pixel for pixel. Compared by a hash of every
// presented picture; the stereo session goes through every pair of glasses,
// both dim levels and a change of glasses while paused, and the scaled
// window presents through a framebuffer of its own.
struct FramesCase {
  const char* session;
  const char* display;
};

class DamageFrames : public ::testing::TestWithParam<FramesCase> {};

std::vector<std::string> FrameHashes(const FramesCase& c, const std::string& mode) {
  const std::string path =
      ::testing::TempDir() + "qk_hashes_" + c.session + "_" + mode +
      (std::string(c.display).find("scale") != std::string::npos ? "_scaled" : "");
  std::remove(path.c_str());
  const GameRun run = RunGame("--replay '" + std::string(QK_REPLAY_DIR) + "/" + c.session +
                                  ".qkr' --fast --headless " + c.display + " --frames=" + mode,
                              "QK_TEST_FRAME_HASHES='" + path + "' ");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_P(DamageFrames, PresentEveryFrameAsTheFullFrame) {
#ifdef _WIN32
  GTEST_SKIP() << "the frame hashes are asked for through the environment";
#endif
  const auto full = FrameHashes(GetParam(), "full");
  const auto damage = FrameHashes(GetParam(), "damage");
  ASSERT_GT(full.size(), 100u);
  ASSERT_EQ(damage.size(), full.size());
  for (std::size_t i = 0; i < full.size(); ++i)
    ASSERT_EQ(damage[i], full[i]) << "frame " << i + 1 << " differs";
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, DamageFrames,
    ::testing::Values(FramesCase{"lose", "--window"}, FramesCase{"bonus", "--window"},
                      FramesCase{"pause", "--window"}, FramesCase{"stereo", "--window"},
                      FramesCase{"stereo", "--window --scale 2"}),
    [](const auto& info) {
      return std::string(info.param.session) +
             (std::string(info.param.display).find("scale") != std::string::npos ? "_scaled" : "");
    });

TEST(Replay, SameReportTwiceInARow) {
  const std::string file = std::string(QK_REPLAY_DIR) + "/pause.qkr";
  const GameRun first = Replay(file);
  const GameRun second = Replay(file);
  ASSERT_EQ(first.exit_code, 0) << first.out;
  EXPECT_EQ(FirstDifference(first.out, second.out), "");
}

// --stats adds one line after the report, counting the same frames, and
// changes nothing of the game. Ten seconds of the start menu, unpaced, is also
// where the renderer used to queue frames without bound (565 MiB); it holds
// about one frame behind now.
TEST(Replay, StatsLineFollowsTheReport) {
  const std::string base = std::string(QK_REPLAY_DIR) + "/menu";
  const GameRun run =
      RunGame("--replay " + Quote(base + ".qkr") + " --fast --headless --report --stats");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string expected = ReadFile(base + ".report");
  ASSERT_EQ(run.out.compare(0, expected.size(), expected), 0) << run.out;
  const std::string stats = run.out.substr(expected.size());

  std::smatch m;
  const std::regex line(
      R"(stats: (\d+) frames, ([\d.]+) fps mean, interval median ([\d.]+) ms, p99 ([\d.]+) ms, )"
      R"(longest ([\d.]+) ms, (\d+) over 33 ms, CPU (\d+) % of a core, )"
      R"(peak memory ([\d.]+) MiB, own ([\d.]+) MiB, )"
      R"((damage frames, ([\d.]+) % repainted|full frames)\n)");
  ASSERT_TRUE(std::regex_match(stats, m, line)) << stats;
  std::smatch frames;
  ASSERT_TRUE(std::regex_search(expected, frames, std::regex(R"(frames\D*(\d+))")));
  EXPECT_EQ(m[1], frames[1]);
  const double median = std::stod(m[3]), p99 = std::stod(m[4]), longest = std::stod(m[5]);
  EXPECT_GT(std::stod(m[2]), 0);
  EXPECT_LE(median, p99);
  EXPECT_LE(p99, longest);
  const double peak = std::stod(m[8]), own = std::stod(m[9]);
  EXPECT_GT(own, 0);
  EXPECT_GE(peak, own);
#ifndef QK_SANITIZED  // sanitizer builds carry hundreds of MiB of shadow and quarantine
  EXPECT_LT(own, 128) << "frames pile up in the renderer again";
#endif
}

TEST(Replay, UnusableFilesAreRefusedWithAClearMessage) {
  const std::string good = ReadFile(std::string(QK_REPLAY_DIR) + "/pause.qkr");
  const std::string no_end = good.substr(0, good.rfind("end "));
  std::string wrong_version = good;
  wrong_version.replace(0, good.find('\n'), "quasarok-replay 99");
  std::string garbled = good;
  garbled.insert(good.find("\ne ") + 1, "e 7 x 513\n");

  const struct {
    const char* name;
    std::string content;
    const char* says;
  } cases[] = {
      {"truncated", no_end, "truncated"},
      {"version", wrong_version, "version 99"},
      {"garbled", garbled, "corrupt"},
      {"empty", "", "empty"},
      {"foreign", "\x89PNG\r\n", "not a Quasarok 3D replay"},
  };
  const auto dir =
      std::filesystem::temp_directory_path() / ("qk_replay_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& c : cases) {
    const std::string path = (dir / c.name).string();
    std::ofstream(path, std::ios::binary) << c.content;
    const GameRun run = Replay(path);
    EXPECT_EQ(run.exit_code, 2) << c.name << ": " << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.name << ": " << run.out;
  }
  const GameRun missing = Replay((dir / "missing").string());
  EXPECT_EQ(missing.exit_code, 2);
  std::filesystem::remove_all(dir);
}

// Every refusal is status 2 with the file named, before anything is played or
// written; nothing blocks, nothing grows without bound.
#ifndef _WIN32
TEST(Replay, NonFilesAndEndlessRecordingsAreRefused) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("qk_replay_refuse_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string end_huge = std::string(QK_REPLAY_DIR) + "/faults/end_huge.qkr";
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"--replay /dev/zero", "/dev/zero is a device"},
      {"--replay '" + fifo + "'", "is a pipe"},
      {"--replay '" + dir.string() + "'", "is a directory"},
      {"--replay '" + end_huge + "'", "24 hours"},
      {"--record /dev/full", "/dev/full: it is a device"},
      {"--record '" + fifo + "'", "it is a pipe"},
      {"--record '" + dir.string() + "'", "it is a directory"},
      // Found out now, not after the whole game is played.
      {"--record ''", "--record needs a file name"},
      {"--record '" + dir.string() + "/missing/game.qkr'", "missing/game.qkr: the folder"},
  };
  for (const auto& c : cases) {
    const GameRun run = RunGame(c.args + " --fast --headless");
    EXPECT_EQ(run.exit_code, 2) << c.args << ": " << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << ": " << run.out;
  }
  struct stat st;
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/full was replaced";
  std::filesystem::remove_all(dir);
}
#else
// Windows' twin: its devices are names (NUL), it has no pipes in the file
// system, and a directory is a directory.
TEST(Replay, NonFilesAndEndlessRecordingsAreRefused) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("qk_replay_refuse_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string end_huge = std::string(QK_REPLAY_DIR) + "/faults/end_huge.qkr";
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"--replay NUL", "NUL is a device"},
      {"--replay " + Quote(dir.string()), "Is a directory"},  // no descriptor for one there
      {"--replay " + Quote(end_huge), "24 hours"},
      {"--record NUL", "NUL: it is a device"},
      {"--record " + Quote(dir.string()), "it is a directory"},
  };
  for (const auto& c : cases) {
    const GameRun run = RunGame(c.args + " --fast --headless");
    EXPECT_EQ(run.exit_code, 2) << c.args << ": " << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << ": " << run.out;
  }
  std::filesystem::remove_all(dir);
}
#endif

// A replay that cannot end where it was recorded says so with status 3. This
// one suspends the game and never resumes it: it must not wait for ever.
TEST(Replay, ReplayThatGoesAstrayEndsWithStatus3) {
  const GameRun run = Replay(std::string(QK_REPLAY_DIR) + "/faults/suspend_no_resume.qkr");
  EXPECT_EQ(run.exit_code, 3) << run.out;
  EXPECT_NE(run.out.find("did not end where it was recorded"), std::string::npos) << run.out;
}

// Extreme pointer, wheel and joystick values play through (the sanitizer
// build checks that no sum overflows on the way).
TEST(Replay, ExtremeInputValuesPlayThrough) {
  for (const char* name : {"mouse_intmin", "wheel_overflow", "joy_push_intmax", "frame_extremes"}) {
    const GameRun run = Replay(std::string(QK_REPLAY_DIR) + "/faults/" + name + ".qkr");
    EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 3) << name << ": " << run.out;
    EXPECT_NE(run.out.find("playfield_hash"), std::string::npos) << name << ": " << run.out;
  }
}

// Every hostile recording we know of, and a 1000 MB sparse file, is refused
// (status 2) or played (0 or 3) in 512 MB of address space: none makes the
// program allocate what the file merely claims.
// Address-space and file-size limits are set through the Linux shell.
#ifndef _WIN32
TEST(Replay, HostileRecordingsFitIn512MB) {
#ifdef QK_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve terabytes of address space";
#endif
  const auto dir =
      std::filesystem::temp_directory_path() / ("qk_replay_hostile_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string sparse = (dir / "sparse.qkr").string();
  { std::ofstream(sparse) << ""; }
  std::filesystem::resize_file(sparse, 1000L << 20);
  std::vector<std::string> files = {sparse};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(QK_REPLAY_DIR) + "/faults")) {
    files.push_back(entry.path().string());
  }
  for (const std::string& file : files) {
    const GameRun run = RunGame("--replay '" + file + "' --fast --headless", "ulimit -v 524288 &&");
    EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 2 || run.exit_code == 3)
        << file << ": status " << run.exit_code << "\n"
        << run.out;
  }
  std::filesystem::remove_all(dir);
}

// A recording that cannot be written at the end (the disk is full: here the
// file size limit) is said lost in one line and ends with status 4; the file
// that was there stays as it was.
TEST(Replay, RecordingLostAtTheEndEndsWithStatus4) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("qk_replay_lost_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  // A copy of its own, so that the failing saves at exit touch no one's files.
  const std::string program = (dir / "quasarok").string();
  std::filesystem::copy_file(QK_GAME_PROGRAM, program);
  const std::string recording = (dir / "game.qkr").string();
  std::ofstream(recording) << "old";
  // Escape skips the intro, then ends the game from the menu.
  const GameRun run = RunGame("--record '" + recording + "' --fast --headless",
                              "trap '' XFSZ; ulimit -f 0; QK_TEST_ESCAPE_AFTER=3", program);
  EXPECT_EQ(run.exit_code, 4) << run.out;
  EXPECT_NE(run.out.find("cannot write replay " + recording), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("; the recording is lost\n"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(recording), "old");
  std::filesystem::remove_all(dir);
}
#endif
