#pragma once
// A small tracker for the two music loops. Every note is written twice, one
// loop apart, through reverb and delay; the second loop is kept. Its start
// then already carries the tails of the loop before it, so the end of the
// file runs into its start without a seam.

#include <string>
#include <vector>

#include "tools/soundgen/dsp.h"

namespace sfx {

enum class Voice {
  kKick,
  kSnare,
  kHat,
  kOpenHat,
  kBass,
  kSoftBass,
  kLead,
  kFlute,
  kPad,
  kBell,
  kPluck
};

struct Send {
  float gain = 1, pan = 0, reverb = 0, delay = 0;
};

class Tracker {
 public:
  Tracker(float bpm, int bars);

  int steps() const { return bars_ * 16; }  // sixteenth notes in the loop
  // Adds a note at a step (fractions allowed) held for `len` steps.
  void Note(Voice v, double step, double len, float midi, const Send& send);
  // One string per bar, 16 space-separated tokens: a note ("e5", "f#4"),
  // "-" holds the previous note, "." is silence.
  void Melody(Voice v, int first_bar, const std::vector<std::string>& bars, const Send& send);
  // One 16-char string: 'x' hit, 'o' accented hit, '.' nothing; over bars [from, to).
  void Drums(Voice v, int from, int to, const std::string& pattern, const Send& send);

  // Interleaved stereo of exactly one loop, loudest sample at `peak`.
  std::vector<float> Render(float peak, float reverb_room, float delay_steps, float delay_feedback);

 private:
  void Voice1(Voice v, std::size_t at, float held, float hz, const Send& send);
  int bars_;
  double step_samples_;
  std::size_t loop_;
  std::vector<float> l_, r_, rev_, dly_l_, dly_r_;
  std::uint32_t seed_ = 1;
};

float ParseNote(const std::string& token);  // "c#4" -> 61; NaN if not a note

}  // namespace sfx
