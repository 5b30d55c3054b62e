#pragma once
// The last stage of every sound: sub-sonic content and DC taken out, one-shots
// made to start and end at silence, and the level set by loudness (EBU R 128,
// measured with libebur128) rather than by peak, so that the effects sit
// where their role puts them against the music and a busy mix keeps headroom.

#include <string>
#include <vector>

namespace sfx {

inline constexpr float kHighPassHz = 15.0f;      // below hearing, above any DC drift
inline constexpr double kBandLimitHz = 18000.0;  // and nothing above 19 kHz
inline constexpr double kMusicLufs = -20.0;      // integrated, both tracks
// The written file, as decoded, stays under -6 dBTP with a little to spare.
inline constexpr double kFileTruePeakDb = -6.2;

struct Loudness {
  double integrated = 0;     // LUFS over the whole sound (for loops: over one turn)
  double max_momentary = 0;  // LUFS, loudest 400 ms window
  double true_peak_db = 0;   // dBTP, 4x oversampled
};

// Interleaved float samples (-1..1) at 44100 Hz; a loop is measured as it
// plays, running on into its own start.
Loudness Measure(const std::vector<float>& interleaved, int channels, bool loops);

enum class Target { kIntegrated, kMaxMomentary };

struct Mastering {
  int channels = 1;
  bool loops = false;
  Target measure = Target::kMaxMomentary;
  double lufs = -20;  // where `measure` is set
  // The encoder moves peaks by a few tenths of a dB, so the signal it gets
  // aims a little lower than the file must be.
  double max_true_peak_db = -6.5;
};

// Filters, fades (one-shots only) and scales `interleaved` in place. Fails
// with a message when the loudness cannot be reached within the peak limit.
bool Master(std::vector<float>& interleaved, const Mastering& m, Loudness& result,
            std::string& error);

}  // namespace sfx
