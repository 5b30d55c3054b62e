// Several copies of the game saving into one folder, as real processes: none
// loses what another saved, and a reader never sees a file half written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One qk_save_copy process, its stdin and stdout on pipes, its stderr in a file.
struct Copy {
  pid_t pid = -1;
  std::FILE* to = nullptr;
  std::FILE* from = nullptr;

  Copy(const fs::path& dir, const std::vector<std::string>& steps, const fs::path& errors) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (err >= 0) ::dup2(err, 2);
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      std::vector<std::string> args = {QK_SAVE_COPY, dir.string()};
      args.insert(args.end(), steps.begin(), steps.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to = ::fdopen(in[1], "w");
    from = ::fdopen(out[0], "r");
  }
  ~Copy() { Finish(); }

  std::string Line() {
    char buffer[256] = {};
    return std::fgets(buffer, sizeof buffer, from) ? std::string(buffer) : std::string();
  }
  void Go() {
    std::fputs("go\n", to);
    std::fflush(to);
  }
  bool Running() {
    if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) pid = -1;
    return pid > 0;
  }
  int Finish() {
    if (to) std::fclose(to);
    if (from) std::fclose(from);
    to = from = nullptr;
    if (pid > 0) ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int status = -1;
};

class Saves : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qk_saves_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void Write(const char* name, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(u), static_cast<char>(u >> 8),
                           static_cast<char>(u >> 16), static_cast<char>(u >> 24)};
    std::ofstream(dir_ / "data" / name, std::ios::binary).write(bytes, 4);
  }
  // The value, or -1 when the file is not exactly 4 bytes.
  int64_t Read(const char* name) const {
    std::ifstream in(dir_ / "data" / name, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
    if (b.size() != 4) return -1;
    return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  }
  std::string Said() const {
    std::ifstream in(dir_ / "errors");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

}  // namespace

// Copy A sits in the menu while copy B saves; A saves last. The best score
// is the higher one and the glasses choice the one last made on purpose.
TEST_F(Saves, TheCopyThatQuitsLastLosesNothing) {
  enum Other { kHigherBest, kLowerBest, kGlasses, kNothing };
  for (const Other other : {kHigherBest, kLowerBest, kGlasses, kNothing}) {
    for (const bool played : {true, false}) {
      Write("hiscore.dat", 1000);
      Write("anaglyph3d.dat", 3);
      std::vector<std::string> steps = {"load"};
      if (played) steps.insert(steps.end(), {"best", "1200"});
      steps.insert(steps.end(), {"wait", "save"});
      Copy a(dir_, steps, dir_ / "errors");
      ASSERT_EQ(a.Line(), "waiting\n");
      if (other == kLowerBest) {
        Write("hiscore.dat", 100);  // an older copy that did not merge
      } else {
        std::vector<std::string> b = {"load"};
        if (other == kHigherBest) b.insert(b.end(), {"best", "1650"});
        if (other == kGlasses) b.insert(b.end(), {"glasses", "4"});
        b.push_back("save");
        ASSERT_EQ(Copy(dir_, b, dir_ / "errors").Finish(), 0);
      }
      a.Go();
      ASSERT_EQ(a.Finish(), 0);

      const int32_t theirs = other == kHigherBest ? 1650 : other == kLowerBest ? 100 : 1000;
      const std::string what =
          "other " + std::to_string(other) + ", played " + std::to_string(played) + "\n" + Said();
      EXPECT_EQ(Read("hiscore.dat"), std::max(theirs, played ? 1200 : 1000)) << what;
      EXPECT_EQ(Read("anaglyph3d.dat"), other == kGlasses ? 4 : 3) << what;
    }
  }
  EXPECT_EQ(Said(), "");
}

// Two copies save over and over while a third process reads: the files are
// always whole, the best score never goes down, nothing is left behind.
TEST_F(Saves, ConcurrentSavesAreAlwaysWhole) {
  Write("hiscore.dat", 1000);
  Write("anaglyph3d.dat", 1);
  Copy odd(dir_, {"load", "loop", "2", "1001"}, dir_ / "errors");
  Copy even(dir_, {"load", "loop", "2", "1002"}, dir_ / "errors");
  int64_t best = 1000, reads = 0;
  while (odd.Running() || even.Running()) {
    const int64_t now = Read("hiscore.dat");
    const int64_t glasses = Read("anaglyph3d.dat");
    ASSERT_GE(now, best) << "read " << reads;  // also -1: not 4 bytes
    ASSERT_TRUE(glasses >= 1 && glasses <= 4) << glasses << " at read " << reads;
    best = now;
    ++reads;
  }
  const long odd_saves = std::atol(odd.Line().c_str());
  const long even_saves = std::atol(even.Line().c_str());
  EXPECT_EQ(odd.Finish(), 0);
  EXPECT_EQ(even.Finish(), 0);
  ASSERT_GT(odd_saves, 0);
  ASSERT_GT(even_saves, 0);
  // Every value seen was one a copy wrote: none above the last.
  const int64_t last = std::max(1001 + 2 * (odd_saves - 1), 1002 + 2 * (even_saves - 1));
  EXPECT_EQ(Read("hiscore.dat"), last);
  EXPECT_LE(best, last);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"anaglyph3d.dat", "hiscore.dat", "saves.lock"}));
  EXPECT_EQ(Said(), "");
  std::printf("%ld + %ld saves, %ld reads\n", odd_saves, even_saves, static_cast<long>(reads));
}
