#include "tools/soundgen/effects.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/dsp.h"

namespace sfx {

namespace {

std::vector<float> Buffer(float seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}
float Time(std::size_t i) {
  return static_cast<float>(i) / kRate;
}

// A bright, slightly brassy voice for jingles: two detuned pulses and a saw
// through a filter that opens with each note.
struct Brass {
  Osc a, b{0.31f}, c{0.67f};
  Svf f;
  float Run(float hz, float t, float held) {
    const float env = Adsr(t, held, 0.012f, 0.12f, 0.7f, 0.09f);
    const float raw =
        0.5f * a.Square(hz, 0.3f) + 0.5f * b.Square(hz * 1.004f, 0.45f) + 0.4f * c.Saw(hz * 0.996f);
    const float cutoff = hz * (1.5f + 7.0f * Adsr(t, held, 0.02f, 0.25f, 0.35f, 0.1f));
    return f.Low(raw, cutoff, 0.2f) * env;
  }
};

struct Note {
  float start, length, midi;
};

// Plays a list of notes, one Brass voice per note, into `out` at `gain`.
void Play(std::vector<float>& out, const std::vector<Note>& notes, float gain, float vibrato) {
  for (const Note& n : notes) {
    Brass v;
    const std::size_t from = static_cast<std::size_t>(n.start * kRate);
    const std::size_t len = static_cast<std::size_t>((n.length + 0.1f) * kRate);
    for (std::size_t i = 0; i < len && from + i < out.size(); ++i) {
      const float t = Time(i);
      const float vib = 1.0f + vibrato * Smooth01(t * 4.0f) * std::sin(kTwoPi * 5.5f * t);
      out[from + i] += gain * v.Run(NoteHz(n.midi) * vib, t, n.length);
    }
  }
}

}  // namespace

void Normalize(std::vector<float>& samples, float peak) {
  float m = 0;
  for (float s : samples) m = std::max(m, std::abs(s));
  if (m <= 0) return;
  for (float& s : samples) s *= peak / m;
}

std::vector<float> Shoot() {
  // Laser zap: a pulse diving an octave and a half, a spit of noise on top.
  std::vector<float> out = Buffer(0.24f);
  Osc o, sub;
  Svf f;
  Noise n(11);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Time(i);
    const float hz = 300.0f + 1700.0f * std::exp(-t * 22.0f);
    const float body = 0.6f * o.Square(hz, 0.25f) + 0.4f * sub.Tri(hz * 0.5f);
    const float spit = n.White() * std::exp(-t * 90.0f) * 0.5f;
    const float env = std::exp(-t * 14.0f) * std::min(1.0f, t * 600.0f);
    out[i] = f.Low(body + spit, 5000.0f * std::exp(-t * 6.0f) + 600.0f, 0.3f) * env;
  }
  FadeEnds(out, 0.004f, 0.03f);
  Normalize(out, 0.7f);
  return out;
}

std::vector<float> AstroHit() {
  // Rock breaking apart: a low thump, a noise burst whose filter closes, and
  // crackle as the debris flies.
  std::vector<float> out = Buffer(1.15f);
  Osc thump;
  Svf body, crack;
  Noise n(23), pops(29);
  float pop = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Time(i);
    const float boom = thump.Sine(38.0f + 90.0f * std::exp(-t * 18.0f)) * std::exp(-t * 7.0f);
    const float cutoff = 180.0f + 5200.0f * std::exp(-t * 6.5f);
    const float rumble = body.Low(n.White(), cutoff, 0.15f) * std::exp(-t * 3.6f);
    if (pops.Unit() < 0.0025f * std::exp(-t * 4.0f)) pop = 1.0f;
    pop *= 0.985f;
    const float crackle = crack.High(pops.White() * pop, 1500.0f) * 0.6f;
    out[i] = (0.65f * boom + 1.1f * rumble + crackle) * std::min(1.0f, t * 400.0f);
  }
  FadeEnds(out, 0.004f, 0.15f);
  Normalize(out, 0.85f);
  return out;
}

std::vector<float> Stage() {
  // Get-ready jingle: a rising arpeggio that lands on a held major chord.
  std::vector<float> out = Buffer(1.75f);
  const float s = 0.095f;  // one step
  Play(out,
       {{0 * s, s, 72},
        {1 * s, s, 76},
        {2 * s, s, 79},
        {3 * s, s, 84},
        {4 * s, s, 79},
        {5 * s, s, 84},
        {6 * s, 0.95f, 88},
        {6 * s, 0.95f, 84},
        {6 * s, 0.95f, 79},
        {6 * s, 0.95f, 72}},
       0.3f, 0.006f);
  // Bass underneath.
  Osc b;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Time(i);
    const float hz = t < 6 * s ? NoteHz(48) : NoteHz(36);
    const float tt = t < 6 * s ? std::fmod(t, 2 * s) : t - 6 * s;
    const float held = t < 6 * s ? 1.6f * s : 0.95f;
    out[i] += 0.35f * b.Tri(hz) * Adsr(tt, held, 0.005f, 0.1f, 0.8f, 0.12f);
  }
  FadeEnds(out, 0.004f, 0.1f);
  Normalize(out, 0.75f);
  return out;
}

std::vector<float> Bonus() {
  // New best score: a short brass call, then a shimmer over the final chord.
  std::vector<float> out = Buffer(2.5f);
  const float s = 0.11f;
  Play(out,
       {{0, 0.8f * s, 67},
        {s, 0.8f * s, 67},
        {2 * s, 0.8f * s, 67},
        {3 * s, 2.2f * s, 72},
        {5.5f * s, 0.8f * s, 70},
        {6.5f * s, 0.8f * s, 72},
        {7.5f * s, 1.25f, 76},
        {7.5f * s, 1.25f, 72},
        {7.5f * s, 1.25f, 67},
        {7.5f * s, 1.25f, 60}},
       0.28f, 0.01f);
  // Sparkle: quick bell notes climbing over the held chord.
  const float arp[] = {84, 88, 91, 96, 91, 96, 100, 103};
  for (int k = 0; k < 8; ++k) {
    const std::size_t from = static_cast<std::size_t>((7.5f * s + 0.06f * k) * kRate);
    Osc car, mod;
    for (std::size_t i = 0; from + i < out.size(); ++i) {
      const float t = Time(i), hz = NoteHz(arp[k]);
      const float fm = mod.Sine(hz * 3.5f) * 2.0f * std::exp(-t * 8.0f);
      const float v = std::sin(kTwoPi * car.phase() + fm) * std::exp(-t * 5.0f);
      car.Sine(hz);
      out[from + i] += 0.07f * v;
    }
  }
  FadeEnds(out, 0.004f, 0.25f);
  Normalize(out, 0.8f);
  return out;
}

std::vector<float> Cloak() {
  // Phasing out of sight: a cluster of drifting tones swept through a
  // moving notch, swelling and then thinning away.
  std::vector<float> out = Buffer(1.1f);
  Osc o[5];
  Svf notch1, notch2;
  Noise n(41);
  const float base[5] = {330.0f, 494.0f, 659.0f, 988.0f, 1318.0f};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Time(i);
    float v = 0;
    for (int k = 0; k < 5; ++k) {
      const float drift = 1.0f + 0.35f * t * (k % 2 ? 1.0f : -0.6f);
      v += o[k].Sine(base[k] * drift * (1.0f + 0.01f * std::sin(kTwoPi * (6.0f + k) * t))) /
           (1.0f + k * 0.4f);
    }
    v += 0.06f * n.White();
    const float sweep = 600.0f + 2400.0f * (0.5f + 0.5f * std::sin(kTwoPi * 3.0f * t));
    const Svf::Out a = notch1.Run(v, sweep, 0.6f);
    const Svf::Out b = notch2.Run(a.low + a.high, sweep * 1.7f, 0.6f);
    const float env =
        std::sin(kPi * std::min(1.0f, t / 1.1f)) * (0.6f + 0.4f * std::sin(kTwoPi * 9.0f * t));
    out[i] = (b.low + b.high) * env;
  }
  FadeEnds(out, 0.01f, 0.1f);
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> Thrust() {
  // Engine kick: low rumble and hiss, a quick swell that dies off.
  std::vector<float> out = Buffer(0.5f);
  Noise n(53);
  Svf hiss, rumble;
  Osc motor;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Time(i);
    const float env = std::min(1.0f, t / 0.025f) * std::exp(-t * 5.0f);
    const float w = n.White();
    const float low = rumble.Low(w, 220.0f + 300.0f * std::exp(-t * 8.0f), 0.35f) * 2.2f;
    const float high = hiss.Band(w, 2600.0f, 0.1f) * 0.35f;
    const float m = motor.Saw(52.0f + 10.0f * std::exp(-t * 10.0f)) * 0.25f;
    out[i] = (low + high + m) * env;
  }
  FadeEnds(out, 0.004f, 0.12f);
  Normalize(out, 0.7f);
  return out;
}

std::vector<float> UfoLoop() {
  // Saucer warble, exactly one second long. Every frequency completes a whole
  // number of cycles in that second and the vibrato a whole number of periods,
  // so the end runs straight into the start.
  const std::size_t n = kRate;
  std::vector<float> out(n);
  const double pi2 = 2.0 * 3.14159265358979323846;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Carrier around 600 Hz, swung +-150 Hz by an 8 Hz wobble; its phase is
    // the closed-form integral of the frequency.
    const double ph1 = 600.0 * t + 150.0 / (pi2 * 8.0) * (1.0 - std::cos(pi2 * 8.0 * t));
    const double ph2 = 901.0 * t + 90.0 / (pi2 * 8.0) * (1.0 - std::cos(pi2 * 8.0 * t + 1.0));
    const double hum = std::sin(pi2 * 120.0 * t) * 0.25 + std::sin(pi2 * 240.0 * t) * 0.08;
    const double tri = 2.0 / 3.14159265 * std::asin(std::sin(pi2 * ph1));
    const double trem = 0.75 + 0.25 * std::sin(pi2 * 4.0 * t);
    out[i] = static_cast<float>((0.55 * tri + 0.3 * std::sin(pi2 * ph2)) * trem + hum);
  }
  Normalize(out, 0.6f);
  return out;
}

}  // namespace sfx
