/*
 * Turns note calls into sample buffers. Melody and Drums parse text into steps and call Note,
 * which renders each note twice, one loop apart, through Voice1. The result builds up in five
 * buffers: dry left and right, a reverb send and left and right delay sends. Render then runs
 * delay and reverb over the whole buffer, keeps the second loop and scales it to the requested
 * peak. Every Note call must come before Render, because Render mixes the effects into the dry
 * buffers in place.
 */
#include "tools/soundgen/music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace sfx {

namespace {

// Four seconds past the second loop's end, so notes started late are not cut off by the buffer;
// Render drops this span from its output.
constexpr std::size_t kTail = 4 * kRate;  // room for the last notes to ring

}  // namespace

float ParseNote(const std::string& token) {
  // Semitones above C for each letter, indexed from 'a'.
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  // Only lowercase a to g start a note; the NaN returned otherwise is treated as silence by
  // Melody's flush.
  if (token.size() < 2 || token[0] < 'a' || token[0] > 'g') return NAN;
  int semi = kSemis[token[0] - 'a'];
  std::size_t i = 1;
  if (token[i] == '#')
    ++semi, ++i;
  else if (token[i] == 'b' && i + 1 < token.size())
    --semi, ++i;
  const int octave = std::stoi(token.substr(i));
  // Octaves are numbered so that c4 is 60: "c#4" gives 12*(4+1)+1 = 61, "a4" gives 69 and "bb3"
  // gives 12*4+10 = 58.
  return static_cast<float>(12 * (octave + 1) + semi);
}

// A step is a sixteenth note. At 96 bpm and 44100 Hz it is 60/96/4*44100 = 6890.625 samples, so 12
// bars make a loop of 1323000 samples (30 s). Only the loop length is rounded.
Tracker::Tracker(float bpm, int bars)
    : bars_(bars),
      step_samples_(60.0 / bpm / 4.0 * kRate),
      loop_(static_cast<std::size_t>(std::lround(step_samples_ * 16 * bars))) {
  // Each buffer holds two loops plus the tail, zeroed, because Note writes every note at both
  // offsets.
  for (auto* b : {&l_, &r_, &rev_, &dly_l_, &dly_r_}) b->assign(2 * loop_ + kTail, 0.0f);
}

void Tracker::Note(Voice v, double step, double len, float midi, const Send& send) {
  const float held = static_cast<float>(len * step_samples_ / kRate);
  for (int copy = 0; copy < 2; ++copy) {
    // The step is rounded to the nearest sample once; the second copy lands exactly loop_ samples
    // later.
    const auto at = static_cast<std::size_t>(std::lround(step * step_samples_)) + copy * loop_;
    Voice1(v, at, held, NoteHz(midi), send);
  }
  // Changes once per Note, so each note gets its own noise; the two copies also differ, because
  // Voice1 mixes the start sample into the seed.
  ++seed_;
}

void Tracker::Melody(Voice v, int first_bar, const std::vector<std::string>& bars,
                     const Send& send) {
  float midi = NAN;
  double start = 0, len = 0;
  // Plays the pending note, if any, and clears it. It runs on each non-hold token and once after
  // the last bar, so a note held with "-" can carry across bar lines.
  auto flush = [&] {
    if (!std::isnan(midi)) Note(v, start, len, midi, send);
    midi = NAN;
  };
  for (std::size_t b = 0; b < bars.size(); ++b) {
    std::istringstream in(bars[b]);
    std::string tok;
    int k = 0;
    while (in >> tok) {
      const double step = (first_bar + static_cast<int>(b)) * 16 + k++;
      // After "." or at the very start, midi is NaN, so the extra length is never played.
      if (tok == "-") {
        len += 1;
      } else {
        flush();
        if (tok != ".") {
          midi = ParseNote(tok);
          start = step;
          len = 1;
        }
      }
    }
    if (k != 16) {
      // A miscounted bar shifts every later note: refuse rather than play it.
      std::fprintf(stderr, "melody bar %d has %d steps, not 16\n", first_bar + static_cast<int>(b),
                   k);
      std::abort();
    }
  }
  flush();
}

void Tracker::Drums(Voice v, int from, int to, const std::string& pattern, const Send& send) {
  // Only the first 16 pattern characters count, and a shorter pattern fills only its own length;
  // any character but '.' is a hit at midi 60.
  for (int bar = from; bar < to; ++bar)
    for (int k = 0; k < 16 && k < static_cast<int>(pattern.size()); ++k) {
      if (pattern[k] == '.') continue;
      Send s = send;
      // 'x' plays at 70% of the send gain; 'o' and any other mark play at full gain.
      if (pattern[k] == 'x') s.gain *= 0.7f;
      Note(v, bar * 16 + k, 1, 60, s);
    }
}

void Tracker::Voice1(Voice v, std::size_t at, float held, float hz, const Send& send) {
  Noise n(seed_ * 7919u + static_cast<std::uint32_t>(at));
  Osc a, b{0.25f}, c{0.5f}, d{0.75f};
  Svf f;
  // Length in seconds. Held voices get their held time plus room for their release; percussion and
  // struck voices ignore `held`.
  float length = held + 0.3f;
  switch (v) {
    case Voice::kKick:
      length = 0.45f;
      break;
    case Voice::kSnare:
      length = 0.3f;
      break;
    case Voice::kHat:
      length = 0.07f;
      break;
    case Voice::kOpenHat:
      length = 0.3f;
      break;
    case Voice::kPad:
      length = held + 1.2f;
      break;
    case Voice::kBell:
      length = 1.8f;
      break;
    case Voice::kPluck:
      length = 0.45f;
      break;
    default:
      break;
  }
  // Equal-power pan, pl²+pr² = 1: pan 0 gives 0.707 on both sides and pan 1 puts everything on the
  // right.
  const float pl = std::sqrt(0.5f * (1.0f - send.pan)), pr = std::sqrt(0.5f * (1.0f + send.pan));
  const std::size_t count = static_cast<std::size_t>(length * kRate);
  // Writes stop at the buffer end, so a voice that starts in the tail is cut short.
  for (std::size_t i = 0; i < count && at + i < l_.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float s = 0;
    switch (v) {
      case Voice::kKick: {
        // Pitch falls from 165 Hz at the hit toward 45 Hz. A noise burst, faded in over about 0.7
        // ms, adds the click, and tanh rounds the peaks.
        const float pitch = 45.0f + 120.0f * std::exp(-t * 28.0f);
        s = a.Sine(pitch) * std::exp(-t * 7.5f) +
            0.3f * n.White() * std::exp(-t * 300.0f) * std::min(1.0f, t * 1500.0f);
        s = std::tanh(1.6f * s);
        break;
      }
      case Voice::kSnare: {
        const float tone = b.Tri(185.0f) * std::exp(-t * 25.0f) * 0.5f;
        const float rattle = f.Band(n.White(), 3200.0f, 0.1f) * std::exp(-t * 13.0f) * 1.6f;
        s = (tone + rattle) * std::min(1.0f, t * 2000.0f);
        break;
      }
      case Voice::kHat:
      case Voice::kOpenHat: {
        const float decay = v == Voice::kHat ? 70.0f : 12.0f;
        s = f.High(n.White(), 7000.0f, 0.2f) * std::exp(-t * decay) * std::min(1.0f, t * 3000.0f);
        break;
      }
      case Voice::kBass: {
        // Driving saw bass: the filter snaps open on every note.
        const float env = Adsr(t, held, 0.003f, 0.15f, 0.6f, 0.05f);
        const float raw = 0.7f * a.Saw(hz) + 0.5f * b.Square(hz * 0.5f);
        // Cutoff starts at 11.5 times the note frequency and settles to 1.5 times it.
        const float cut = hz * (1.5f + 10.0f * std::exp(-t * 18.0f));
        s = f.Low(raw, cut, 0.45f) * env;
        break;
      }
      case Voice::kSoftBass: {
        const float env = Adsr(t, held, 0.01f, 0.3f, 0.7f, 0.2f);
        s = (0.8f * a.Sine(hz) + 0.3f * b.Tri(hz * 2.0f) * std::exp(-t * 4.0f)) * env;
        break;
      }
      case Voice::kLead: {
        const float vib =
            1.0f + 0.006f * Smooth01((t - 0.12f) * 5.0f) * std::sin(kTwoPi * 5.8f * t);
        const float env = Adsr(t, held, 0.006f, 0.2f, 0.7f, 0.12f);
        const float raw = 0.5f * a.Square(hz * vib, 0.35f) + 0.5f * b.Saw(hz * vib * 1.003f);
        s = f.Low(raw, hz * (3.0f + 5.0f * std::exp(-t * 7.0f)), 0.25f) * env;
        break;
      }
      case Voice::kFlute: {
        const float vib = 1.0f + 0.005f * Smooth01((t - 0.2f) * 3.0f) * std::sin(kTwoPi * 5.0f * t);
        const float env = Adsr(t, held, 0.06f, 0.3f, 0.8f, 0.28f);
        const float breath = f.Band(n.White(), hz * 2.0f, 0.5f) * 0.12f;
        s = (0.8f * a.Sine(hz * vib) + 0.2f * b.Tri(hz * vib * 2.0f) + breath) * env;
        break;
      }
      case Voice::kPad: {
        // Four detuned saws, darkened: a slow, wide chord bed.
        const float env = Adsr(t, held, 0.5f, 0.5f, 0.8f, 1.1f);
        const float raw =
            a.Saw(hz * 0.996f) + b.Saw(hz * 1.004f) + c.Saw(hz * 1.0015f) + d.Saw(hz * 0.5f) * 0.5f;
        s = f.Low(raw * 0.3f, 900.0f + 400.0f * std::sin(kTwoPi * 0.2f * t), 0.1f) * env;
        break;
      }
      case Voice::kBell: {
        // Two-operator FM: the modulator's index fades, leaving a pure tone.
        const float idx = 2.5f * std::exp(-t * 3.0f);
        // The modulator runs at 3.5 times the note, with an index that starts at 2.5; the carrier
        // below is built from a's phase plus this offset.
        const float m = b.Sine(hz * 3.5f) * idx;
        s = std::sin(kTwoPi * a.phase() + m) * std::exp(-t * 2.6f) * std::min(1.0f, t * 800.0f);
        // The result is discarded: the call is there for its effect on a, whose phase() the next
        // sample reads.
        a.Sine(hz);
        break;
      }
      case Voice::kPluck: {
        const float raw = a.Saw(hz) + 0.5f * b.Square(hz * 1.005f, 0.25f);
        s = f.Low(raw, hz * (1.0f + 12.0f * std::exp(-t * 16.0f)), 0.3f) * std::exp(-t * 9.0f) *
            std::min(1.0f, t * 1500.0f);
        break;
      }
    }
    // Fade the voice's own last milliseconds: a cut voice would click.
    const float tail = std::min(1.0f, (length - t) / 0.01f);
    s *= send.gain * tail;
    l_[at + i] += s * pl;
    r_[at + i] += s * pr;
    // The reverb send is taken before panning, so its input is mono; the delay sends are panned.
    rev_[at + i] += s * send.reverb;
    dly_l_[at + i] += s * send.delay * pl;
    dly_r_[at + i] += s * send.delay * pr;
  }
}

// Effects run over the whole two-loop buffer, so the kept loop begins with the first loop's echoes
// already present.
std::vector<float> Tracker::Render(float peak, float reverb_room, float delay_steps,
                                   float delay_feedback) {
  // Ping-pong delay, darkened on every repeat.
  const std::size_t dlen = static_cast<std::size_t>(std::lround(delay_steps * step_samples_));
  std::vector<float> ring_l(dlen, 0.0f), ring_r(dlen, 0.0f);
  float damp_l = 0, damp_r = 0;
  Reverb reverb(reverb_room, 0.35f);
  for (std::size_t i = 0; i < l_.size(); ++i) {
    // Each slot is read before it is overwritten, so out_l and out_r are what went in dlen samples
    // earlier; 3 steps at 96 bpm give 20672 samples.
    const std::size_t k = i % dlen;
    const float out_l = ring_l[k], out_r = ring_r[k];
    // Cross-fed one-pole low-passes: left feedback comes from the right output and right from
    // left, so repeats alternate sides and darken on each pass.
    damp_l += 0.45f * (out_r - damp_l);
    damp_r += 0.45f * (out_l - damp_r);
    ring_l[k] = dly_l_[i] + damp_l * delay_feedback;
    ring_r[k] = dly_r_[i] + damp_r * delay_feedback;
    float rl, rr;
    // The reverb also gets 30% of the delay output, so the echoes have a room tail.
    reverb.Run(rev_[i] + 0.3f * (out_l + out_r), rl, rr);
    l_[i] += out_l + rl;
    r_[i] += out_r + rr;
  }
  std::vector<float> out(2 * loop_);
  float m = 0;
  for (std::size_t i = 0; i < loop_; ++i) {
    out[2 * i] = l_[loop_ + i];
    out[2 * i + 1] = r_[loop_ + i];
    m = std::max({m, std::abs(out[2 * i]), std::abs(out[2 * i + 1])});
  }
  // A silent render stays at zero instead of dividing by zero; otherwise the loudest sample in
  // either channel is scaled to `peak`.
  if (m > 0)
    for (float& s : out) s *= peak / m;
  return out;
}

}  // namespace sfx
