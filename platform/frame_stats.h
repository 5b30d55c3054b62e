#pragma once
// Frame statistics as a player feels them: the intervals between presented
// frames, the process's CPU while it presented them and its memory, summed up
// in one line at exit (--stats). The graphics layer notes every presented
// frame; nothing is kept until the statistics are started.

#include <string>
#include <vector>

struct FrameIntervalSummary {
  long frames = 0;  // presented frames: one more than the intervals
  double mean_fps = 0;
  double median_ms = 0;
  double p99_ms = 0;  // nearest rank: at least 99 % of the intervals are this or shorter
  double longest_ms = 0;
  long over_33ms = 0;  // intervals longer than two frames at 60 Hz, near enough
};

// `intervals_ms` between consecutive presents, in order; taken by value since
// it gets sorted.
FrameIntervalSummary SummarizeIntervals(std::vector<double> intervals_ms);

struct ProcessFigures {
  double cpu_percent = 0;  // of one core, from the first presented frame to the last
  double peak_rss_mib = 0;
  // Peak of the anonymous resident memory outside file mappings (heap,
  // stacks, anonymous maps, so the driver's buffers too): what the program
  // itself holds, without the mapped shared libraries and their relocations.
  double peak_own_mib = 0;
};

// The line printed at exit, "stats: ..." without a newline.
std::string FrameStatsLine(const FrameIntervalSummary& frames, const ProcessFigures& process);

// Program-wide record: off until started; Note... is cheap when off.
void StartFrameStats();
bool FrameStatsStarted();
void NoteFramePresented();
// How the graphics layer painted the frame just presented: damage frames
// (only what changed, `fraction` of the surface) or full frames.
void NoteFrameRepainted(bool damage, double fraction);
// Reads the memory figures once more and makes the line from all frames so
// far, ending with how they were painted: ", damage frames, 2.1 % repainted"
// (the mean share of the surface a frame) or ", full frames".
std::string CurrentFrameStatsLine();
