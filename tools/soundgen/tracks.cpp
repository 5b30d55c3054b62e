/*
 * Composes the two music loops as note calls on a Tracker. For each bar it adds a pad chord, a
 * bass line on the bar's root and an arpeggio drawn from the chord; then it adds a melody over all
 * bars and drum patterns, and renders. Chords and roots are parallel per-bar lists indexed by bar,
 * so each needs an entry for every bar given to the Tracker.
 */
#include "tools/soundgen/tracks.h"

#include <sstream>
#include <string>

#include "tools/soundgen/music.h"

namespace sfx {

namespace {

// Splits on spaces into MIDI numbers: "a3 c4 e4" gives {57, 60, 64}.
std::vector<float> ChordNotes(const std::string& chord) {
  std::vector<float> notes;
  std::istringstream in(chord);
  std::string tok;
  while (in >> tok) notes.push_back(ParseNote(tok));
  return notes;
}

}  // namespace

std::vector<float> TitleTrack() {
  // A minor, 96 bpm, 12 bars (30 s). The last bar sits on E so the loop
  // falls back home into the opening A minor.
  Tracker t(96.0f, 12);
  const std::vector<std::string> chords = {"a3 c4 e4", "a3 c4 f4", "g3 c4 e4", "g3 b3 d4",
                                           "a3 c4 e4", "a3 c4 f4", "g3 c4 e4", "g#3 b3 e4",
                                           "a3 d4 f4", "a3 c4 f4", "g3 b3 d4", "g#3 b3 e4"};
  const std::vector<std::string> roots = {"a2", "f2", "c3", "g2", "a2", "f2",
                                          "c3", "e2", "d2", "f2", "g2", "e2"};
  for (int bar = 0; bar < 12; ++bar) {
    const std::vector<float> ch = ChordNotes(chords[bar]);
    // Send fields are {gain, pan, reverb, delay}. Pads are held 15.5 steps, but their 1.2 s
    // release still runs into the next chord.
    for (float n : ch) t.Note(Voice::kPad, bar * 16, 15.5, n, {0.22f, 0, 0.5f, 0});
    const float root = ParseNote(roots[bar]);
    // Root on the downbeat, the fifth (+7) at step 8 and the octave (+12) at step 14.
    t.Note(Voice::kSoftBass, bar * 16, 7, root, {0.55f, 0, 0.1f, 0});
    t.Note(Voice::kSoftBass, bar * 16 + 8, 5, root + 7, {0.45f, 0, 0.1f, 0});
    t.Note(Voice::kSoftBass, bar * 16 + 14, 2, root + 12, {0.35f, 0, 0.1f, 0});
    // Bell arpeggio over the chord, an octave up, drifting across the stereo field.
    const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int k = 0; k < 8; ++k) {
      // The chord note is raised an octave, and the root two octaves in the second half: in bar 0,
      // k = 0 plays 57+12 = 69 and k = 4 plays 57+24 = 81.
      const float n = ch[order[k]] + 12.0f + (k >= 4 && order[k] == 0 ? 12.0f : 0.0f);
      // Eighth notes, every 2 steps; pan is -0.5 on even k and 0.5 on odd k.
      t.Note(Voice::kBell, bar * 16 + k * 2, 2, n, {0.12f, k % 2 ? 0.5f : -0.5f, 0.5f, 0.3f});
    }
  }
  // Each string needs exactly 16 tokens, or Melody aborts.
  t.Melody(Voice::kFlute, 0,
           {"e5 - - - - - a4 - c5 - - - e5 - - -", "f5 - - - e5 - - - c5 - - - a4 - - -",
            "g4 - - - c5 - - - e5 - - - g5 - - -", "f5 - - - e5 - d5 - - - - - . . . .",
            "e5 - - - - - a5 - - - g5 - e5 - - -", "f5 - - - - - e5 - c5 - - - a4 - - -",
            "c5 - - - d5 - - - e5 - - - g5 - - -", "b4 - - - e5 - - - g#5 - - - b5 - - -",
            "a5 - - - - - f5 - - - d5 - - - - -", "c6 - - - - - a5 - - - f5 - - - - -",
            "b5 - - - - - g5 - - - d5 - - - f5 -", "e5 - - - - - - - d5 - - - b4 - - -"},
           {0.34f, 0.1f, 0.45f, 0.35f});
  // Brushed kit from bar 5 on: the loop opens without drums each time round.
  t.Drums(Voice::kKick, 4, 12, "o.........x.....", {0.55f, 0, 0.05f, 0});
  t.Drums(Voice::kSnare, 4, 12, "........o.......", {0.18f, 0.1f, 0.4f, 0});
  t.Drums(Voice::kHat, 4, 12, "x.o.x.o.x.o.x.oo", {0.12f, 0.3f, 0.1f, 0});
  // Loudest sample at 0.8; delay of 3 steps with 0.4 feedback.
  return t.Render(0.8f, 0.84f, 3.0f, 0.4f);
}

std::vector<float> PlayTrack() {
  // E minor, 132 bpm, 16 bars (29 s): four-to-the-floor, pumping saw bass,
  // square lead. Bars 15-16 hang on B so the loop pulls back into E minor.
  Tracker t(132.0f, 16);
  const std::vector<std::string> chords = {"e3 g3 b3", "e3 g3 c4",  "f#3 a3 d4",  "f#3 b3 d#4",
                                           "e3 g3 b3", "e3 g3 c4",  "f#3 a3 d4",  "f#3 b3 d#4",
                                           "e3 g3 c4", "f#3 a3 d4", "e3 g3 b3",   "e3 g3 b3",
                                           "e3 g3 c4", "f#3 a3 d4", "f#3 b3 d#4", "f#3 b3 d#4"};
  const std::vector<std::string> roots = {"e2", "c2", "d2", "b1", "e2", "c2", "d2", "b1",
                                          "c2", "d2", "e2", "e2", "c2", "d2", "b1", "b1"};
  for (int bar = 0; bar < 16; ++bar) {
    const std::vector<float> ch = ChordNotes(chords[bar]);
    // Pad an octave above the listed chord.
    for (float n : ch) t.Note(Voice::kPad, bar * 16, 15.5, n + 12, {0.1f, 0, 0.4f, 0});
    const float root = ParseNote(roots[bar]);
    for (int k = 0; k < 16; k += 2) {
      // Eighth-note bass on the root that jumps an octave on steps 6 and 14.
      const float n = root + ((k == 6 || k == 14) ? 12.0f : 0.0f);
      t.Note(Voice::kBass, bar * 16 + k, 1.6, n, {0.42f, 0, 0, 0});
    }
    // Sixteenth pluck arpeggio up and down the chord.
    const int order[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 3};
    for (int k = 0; k < 16; ++k) {
      const int o = order[k];
      // Indices 0 to 2 give the chord an octave up; 3 and 4 wrap to its first two notes two
      // octaves up. For e3 g3 b3 (52, 55, 59), o = 3 gives 76 and o = 4 gives 79.
      const float n = ch[o % 3] + 12.0f * (1 + o / 3);
      // Pan cycles through -0.45, -0.15, 0.15 and 0.45 across each beat.
      t.Note(Voice::kPluck, bar * 16 + k, 1, n, {0.09f, (k % 4 - 1.5f) * 0.3f, 0.2f, 0.2f});
    }
  }
  t.Melody(Voice::kLead, 0,
           {"e5 - - . e5 . g5 - - . f#5 - e5 - d5 -", "e5 - - - - - . . b4 - c5 - d5 - e5 -",
            "f#5 - - . f#5 . a5 - - . g5 - f#5 - d5 -", "d#5 - - - - - - - b4 - - - . . . .",
            "e5 - - . e5 . g5 - - . b5 - a5 - g5 -", "g5 - - - e5 - - - c5 - - - e5 - g5 -",
            "a5 - - . a5 . f#5 - - . d5 - e5 - f#5 -", "f#5 - - - d#5 - - - b4 - - - . . . .",
            "e5 - - - g5 - - - c6 - - - b5 - - -", "a5 - - - f#5 - - - d5 - - - . . a5 -",
            "b5 - - - - - a5 - g5 - - - f#5 - e5 -", "g5 - - - - - - - . . e5 - f#5 - g5 -",
            "e6 - - - d6 - - - c6 - - - b5 - - -", "a5 - - - b5 - - - c6 - - - d6 - - -",
            "d#6 - - - - - - - b5 - - - f#5 - - -", "d#5 - - - - - - - . . . . b4 - d#5 -"},
           {0.28f, -0.15f, 0.25f, 0.3f});
  t.Drums(Voice::kKick, 0, 16, "o...o...o...o...", {0.8f, 0, 0.02f, 0});
  t.Drums(Voice::kSnare, 0, 16, "....o.......o...", {0.4f, 0.05f, 0.25f, 0});
  // Fills layered over the main snare in bar indexes 7 and 15; their 'x' hits play at 70% gain.
  t.Drums(Voice::kSnare, 7, 8, "...........x..xx", {0.3f, 0.05f, 0.25f, 0});
  t.Drums(Voice::kSnare, 15, 16, "........x.x.xxxx", {0.3f, 0.05f, 0.25f, 0});
  t.Drums(Voice::kHat, 0, 16, "x.x.x.x.x.x.x.x.", {0.15f, 0.35f, 0.05f, 0});
  t.Drums(Voice::kOpenHat, 0, 16, "..o...o...o...o.", {0.1f, -0.3f, 0.1f, 0});
  // Loudest sample at 0.82; delay of 3 steps with 0.3 feedback.
  return t.Render(0.82f, 0.78f, 3.0f, 0.3f);
}

}  // namespace sfx
