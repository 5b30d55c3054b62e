// The --stats figures: median, 99th percentile, longest and slow-frame count
// of the intervals between presented frames, and the line they make.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/frame_stats.h"

namespace {

std::vector<double> Repeat(double ms, int n) {
  return std::vector<double>(static_cast<size_t>(n), ms);
}

std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<double> OneToHundred() {
  std::vector<double> v;
  for (int i = 100; i >= 1; --i) v.push_back(i);  // reversed: the order must not matter
  return v;
}

struct IntervalCase {
  const char* name;
  std::vector<double> intervals;
  long frames;
  double mean_fps, median, p99, longest;
  long over_33;
};

TEST(FrameStats, SummarizesIntervals) {
  const IntervalCase cases[] = {
      {"no interval", {}, 1, 0, 0, 0, 0, 0},
      {"one interval", {20}, 2, 50, 20, 20, 20, 0},
      {"odd count, unsorted", {10, 50, 20}, 4, 1000.0 * 3 / 80, 20, 50, 50, 1},
      {"even count takes the mean of the middle two",
       {16, 17, 17, 16},
       5,
       1000.0 * 4 / 66,
       16.5,
       17,
       17,
       0},
      {"1..100: p99 is the 99th", OneToHundred(), 101, 1000.0 * 100 / 5050, 50.5, 99, 100, 67},
      {"two hitches in 200 stay above the 99th percentile", Join(Repeat(16, 198), {40, 80}), 201,
       1000.0 * 200 / (198 * 16 + 120), 16, 16, 80, 2},
      {"three hitches in 200 reach it", Join(Repeat(16, 197), {40, 41, 80}), 201,
       1000.0 * 200 / (197 * 16 + 161), 16, 40, 80, 3},
      {"33 ms itself is not over",
       {33.0, 33.001, 16.7},
       4,
       1000.0 * 3 / 82.701,
       33.0,
       33.001,
       33.001,
       1},
  };
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameIntervalSummary s = SummarizeIntervals(c.intervals);
    EXPECT_EQ(s.frames, c.frames);
    EXPECT_NEAR(s.mean_fps, c.mean_fps, 1e-9);
    EXPECT_DOUBLE_EQ(s.median_ms, c.median);
    EXPECT_DOUBLE_EQ(s.p99_ms, c.p99);
    EXPECT_DOUBLE_EQ(s.longest_ms, c.longest);
    EXPECT_EQ(s.over_33ms, c.over_33);
  }
}

TEST(FrameStats, LineCarriesEveryFigure) {
  FrameIntervalSummary f;
  f.frames = 601;
  f.mean_fps = 59.94;
  f.median_ms = 16.66;
  f.p99_ms = 17.04;
  f.longest_ms = 250.0;
  f.over_33ms = 3;
  ProcessFigures p;
  p.cpu_percent = 54.4;
  p.peak_rss_mib = 232.04;
  p.peak_own_mib = 38.96;
  EXPECT_EQ(FrameStatsLine(f, p),
            "stats: 601 frames, 59.9 fps mean, interval median 16.7 ms, p99 17.0 ms, "
            "longest 250.0 ms, 3 over 33 ms, CPU 54 % of a core, peak memory 232.0 MiB, "
            "own 39.0 MiB");
}

// The program-wide record counts what it is told and reads real memory
// figures: the peak can only be at least the program's own part.
TEST(FrameStats, RecordCountsPresentedFrames) {
  StartFrameStats();
  ASSERT_TRUE(FrameStatsStarted());
  for (int i = 0; i < 40; ++i) NoteFramePresented();
  const std::string line = CurrentFrameStatsLine();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      line, m,
      std::regex(R"(^stats: 40 frames, .* peak memory ([0-9.]+) MiB, own ([0-9.]+) MiB$)")))
      << line;
  const double peak = std::stod(m[1]), own = std::stod(m[2]);
  EXPECT_GT(own, 0);
  EXPECT_GE(peak, own);
}

// Memory taken between two readings and given back before the end still
// counts in the peak, and the peak stays when it is given back.
TEST(FrameStats, OwnMemoryPeakCatchesWhatCameAndWent) {
  const auto own = [] {
    std::smatch m;
    const std::string line = CurrentFrameStatsLine();
    EXPECT_TRUE(std::regex_search(line, m, std::regex(R"(, own ([0-9.]+) MiB)"))) << line;
    return m.empty() ? 0.0 : std::stod(m[1]);
  };
  StartFrameStats();
  NoteFramePresented();
  const double before = own();
  {
    std::vector<char> block(64u << 20, 1);
    for (int i = 0; i < 60; ++i) NoteFramePresented();
    EXPECT_EQ(block[12345], 1);
  }
  for (int i = 0; i < 60; ++i) NoteFramePresented();
  EXPECT_GE(own(), before + 60);
}

}  // namespace
