#pragma once
// Building blocks for the game's sounds: oscillators, envelopes, filters and
// a small reverb. Everything runs at one rate and is seeded, so two runs give
// the same samples.

#include <cmath>
#include <cstdint>
#include <vector>

namespace sfx {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;

inline float Smooth01(float x) {
  x = x < 0 ? 0 : (x > 1 ? 1 : x);
  return x * x * (3 - 2 * x);
}

// Equal temperament, MIDI note numbers (69 = A4 = 440 Hz).
inline float NoteHz(float midi) {
  return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed * 2654435761u + 1u) {}
  float White() {  // [-1, 1)
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
  float Unit() { return 0.5f * (White() + 1.0f); }

 private:
  std::uint32_t s_;
};

// Phase accumulator with band-limited (polyBLEP) saw and square.
class Osc {
 public:
  explicit Osc(float phase = 0) : p_(phase) {}
  // Each call advances by one sample at the given frequency.
  float Sine(float hz) { return std::sin(kTwoPi * Step(hz)); }
  float Tri(float hz) {
    const float p = Step(hz);
    return 4.0f * std::abs(p - 0.5f) - 1.0f;
  }
  float Saw(float hz) {
    const float dt = hz / kRate, p = Step(hz);
    return 2.0f * p - 1.0f - Blep(p, dt);
  }
  float Square(float hz, float width = 0.5f) {
    const float dt = hz / kRate, p = Step(hz);
    float v = p < width ? 1.0f : -1.0f;
    v += Blep(p, dt);
    float q = p - width;
    if (q < 0) q += 1.0f;
    v -= Blep(q, dt);
    return v;
  }
  float phase() const { return p_; }

 private:
  float Step(float hz) {
    const float p = p_;
    p_ += hz / kRate;
    p_ -= std::floor(p_);
    return p;
  }
  static float Blep(float t, float dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
      t = (t - 1.0f) / dt;
      return t * t + t + t + 1.0f;
    }
    return 0;
  }
  float p_;
};

// Topology-preserving state-variable filter; stable under fast cutoff sweeps.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out Run(float x, float cutoff_hz, float resonance /* 0..1 */) {
    const float g = std::tan(kPi * std::fmin(cutoff_hz, kRate * 0.45f) / kRate);
    const float k = 2.0f - 1.95f * resonance;
    const float a1 = 1.0f / (1.0f + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const float v3 = x - ic2_;
    const float v1 = a1 * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
  }
  float Low(float x, float hz, float res = 0) { return Run(x, hz, res).low; }
  float High(float x, float hz, float res = 0) { return Run(x, hz, res).high; }
  float Band(float x, float hz, float res = 0) { return Run(x, hz, res).band; }

 private:
  float ic1_ = 0, ic2_ = 0;
};

// Attack / decay / sustain / release over a held note; t and lengths in seconds.
float Adsr(float t, float held, float a, float d, float s, float r);
// Linear ramps at both ends of a one-shot, so nothing starts or stops with a click.
void FadeEnds(std::vector<float>& mono, float in_s, float out_s);

// Stereo reverb: parallel combs into series all-passes, per side.
class Reverb {
 public:
  Reverb(float room, float damp);
  void Run(float in, float& l, float& r);

 private:
  struct Line {
    std::vector<float> buf;
    std::size_t pos = 0;
    float store = 0;
  };
  float Comb(Line& c, float in);
  static float AllPass(Line& a, float in);
  Line combs_[2][4], passes_[2][2];
  float feedback_, damp_;
};

}  // namespace sfx
