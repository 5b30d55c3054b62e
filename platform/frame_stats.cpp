#include "platform/frame_stats.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/process_memory.h"

namespace {

// A memory reading every second at 60 Hz is plenty for a peak: the memory in
// question grows with loading and frames in flight, not within one frame.
constexpr long kMemorySampleEvery = 60;

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Record {
  bool started = false;
  std::vector<double> intervals_ms;
  double first_wall = 0, last_wall = 0;
  double first_cpu = 0, last_cpu = 0;
  double peak_own_mib = 0;
  double anonymous_at_peak = -1;
  long frames = 0;
  long damage_frames = 0, full_frames = 0;
  double repainted = 0;  // sum of the damage frames' fractions

  // Reading the process's maps takes milliseconds (2.5 % of the game's CPU
  // in a played game with damage frames): they are read again only
  // once the anonymous memory passes the highest it was at a reading, as
  // below that the program's own memory cannot have passed its peak.
  void SampleMemory() {
    const double anonymous = AnonymousResidentMiB();
    if (anonymous > 0 && anonymous <= anonymous_at_peak) return;
    anonymous_at_peak = std::max(anonymous_at_peak, anonymous);
    peak_own_mib = std::max(peak_own_mib, OwnMemoryMiB());
  }
};

Record& State() {
  static Record record;
  return record;
}

}  // namespace

FrameIntervalSummary SummarizeIntervals(std::vector<double> intervals_ms) {
  FrameIntervalSummary s;
  const size_t n = intervals_ms.size();
  s.frames = static_cast<long>(n) + 1;
  if (n == 0) return s;
  double total = 0;
  for (double ms : intervals_ms) {
    total += ms;
    if (ms > 33.0) ++s.over_33ms;
  }
  s.mean_fps = total > 0 ? 1000.0 * static_cast<double>(n) / total : 0;
  std::sort(intervals_ms.begin(), intervals_ms.end());
  s.median_ms = n % 2 ? intervals_ms[n / 2] : (intervals_ms[n / 2 - 1] + intervals_ms[n / 2]) / 2;
  // Rank ceil(0.99 n), counted from 1; integer arithmetic keeps 100 -> 99 exact.
  const size_t rank = (99 * n + 99) / 100;
  s.p99_ms = intervals_ms[rank - 1];
  s.longest_ms = intervals_ms.back();
  return s;
}

std::string FrameStatsLine(const FrameIntervalSummary& f, const ProcessFigures& p) {
  char line[320];
  std::snprintf(line, sizeof line,
                "stats: %ld frames, %.1f fps mean, interval median %.1f ms, p99 %.1f ms, "
                "longest %.1f ms, %ld over 33 ms, CPU %.0f %% of a core, "
                "peak memory %.1f MiB, own %.1f MiB",
                f.frames, f.mean_fps, f.median_ms, f.p99_ms, f.longest_ms, f.over_33ms,
                p.cpu_percent, p.peak_rss_mib, p.peak_own_mib);
  return line;
}

void StartFrameStats() {
  Record& r = State();
  r = Record{};
  r.started = true;
  r.intervals_ms.reserve(60 * 60 * 10);
  r.SampleMemory();
}

bool FrameStatsStarted() {
  return State().started;
}

void NoteFramePresented() {
  Record& r = State();
  if (!r.started) return;
  const double wall = Seconds(CLOCK_MONOTONIC);
  const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  if (r.frames == 0) {
    r.first_wall = wall;
    r.first_cpu = cpu;
  } else {
    r.intervals_ms.push_back((wall - r.last_wall) * 1000.0);
  }
  r.last_wall = wall;
  r.last_cpu = cpu;
  if (r.frames++ % kMemorySampleEvery == 0) r.SampleMemory();
}

void NoteFrameRepainted(bool damage, double fraction) {
  Record& r = State();
  if (!r.started) return;
  if (damage) {
    ++r.damage_frames;
    r.repainted += fraction;
  } else {
    ++r.full_frames;
  }
}

std::string CurrentFrameStatsLine() {
  Record& r = State();
  FrameIntervalSummary frames;
  if (r.frames > 0) frames = SummarizeIntervals(r.intervals_ms);
  r.SampleMemory();
  ProcessFigures process;
  const double span = r.last_wall - r.first_wall;
  if (span > 0) process.cpu_percent = 100.0 * (r.last_cpu - r.first_cpu) / span;
  process.peak_rss_mib = PeakResidentMiB();
  process.peak_own_mib = r.peak_own_mib;
  std::string line = FrameStatsLine(frames, process);
  if (r.damage_frames > 0) {
    char part[64];
    std::snprintf(part, sizeof part, ", damage frames, %.1f %% repainted",
                  100.0 * r.repainted / static_cast<double>(r.damage_frames));
    line += part;
  }
  if (r.full_frames > 0) line += r.damage_frames > 0 ? " (and full frames)" : ", full frames";
  return line;
}
