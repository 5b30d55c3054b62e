#include "tools/soundgen/master.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "tools/soundgen/dsp.h"

namespace sfx {

namespace {

// A one-shot gets this much silence in front: the fade-in then rises from
// true silence. Next to the mixer's own 20 ms start delay it is not heard.
constexpr std::size_t kLead = kRate * 2 / 1000;
constexpr std::size_t kFadeIn = kRate * 3 / 1000;
// Room behind a one-shot for the high-pass to settle: cutting its last swing
// off would leave DC behind.
constexpr std::size_t kSettle = kRate * 70 / 1000;
constexpr std::size_t kFadeOut = kRate * 10 / 1000;

// Second-order Butterworth high-pass, one per channel; double state because
// a pole this close to DC drifts in float.
class HighPass {
 public:
  explicit HighPass(double hz) {
    const double w = 2.0 * 3.14159265358979323846 * hz / kRate;
    const double alpha = std::sin(w) / (2.0 * std::sqrt(0.5));
    const double a0 = 1.0 + alpha;
    b0_ = (1.0 + std::cos(w)) / 2.0 / a0;
    b1_ = -(1.0 + std::cos(w)) / a0;
    b2_ = b0_;
    a1_ = -2.0 * std::cos(w) / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double Run(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void RemoveDc(std::vector<float>& s, int channels, bool loops) {
  const std::size_t ch = static_cast<std::size_t>(channels);
  for (std::size_t c = 0; c < ch; ++c) {
    HighPass f(kHighPassHz);
    // A loop has always been playing: one turn brings the filter to the state
    // it has when the sound runs into its start, the second turn is kept.
    if (loops)
      for (std::size_t i = c; i < s.size(); i += ch) f.Run(s[i]);
    for (std::size_t i = c; i < s.size(); i += ch) s[i] = static_cast<float>(f.Run(s[i]));
  }
}

// Look-ahead peak limiter: the gain falls over kLookAhead before a peak, so a
// transient is turned down rather than squared off, and recovers over ~50 ms.
void Limit(std::vector<float>& s, int channels, float ceiling) {
  const std::size_t ch = static_cast<std::size_t>(channels), frames = s.size() / ch;
  constexpr std::size_t kLookAhead = kRate * 15 / 10000;  // 1.5 ms
  std::vector<float> need(frames + kLookAhead, 1.0f);
  for (std::size_t i = 0; i < frames; ++i) {
    float peak = 0;
    for (std::size_t c = 0; c < ch; ++c) peak = std::max(peak, std::abs(s[i * ch + c]));
    if (peak > ceiling) need[i] = ceiling / peak;
  }
  // Lowest gain needed anywhere in the next kLookAhead frames, released slowly.
  const float release = 1.0f - std::exp(-1.0f / (0.05f * kRate));
  std::vector<float> gain(frames + kLookAhead);
  float held = 1.0f;
  for (std::size_t i = 0; i < gain.size(); ++i) {
    float lowest = 1.0f;
    for (std::size_t k = i; k < std::min(i + kLookAhead, need.size()); ++k)
      lowest = std::min(lowest, need[k]);
    held = std::min(lowest, held + (1.0f - held) * release);
    gain[i] = held;
  }
  // Averaging the last kLookAhead gains keeps every frame at or under the
  // gain it needs (each of them already looked ahead past it) and smooths
  // the steps into ramps.
  double sum = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    sum += gain[i];
    if (i >= kLookAhead) sum -= gain[i - kLookAhead];
    const float g = static_cast<float>(sum / static_cast<double>(std::min(i + 1, kLookAhead)));
    for (std::size_t c = 0; c < ch; ++c) s[i * ch + c] *= g;
  }
}

// Zero-phase low-pass, a Kaiser-windowed sinc: flat to 17.5 kHz, -6 dB at
// kBandLimitHz and more than 85 dB down from 18.5 kHz. Nothing the game
// plays then reaches 19 kHz, so energy up there in the game's output can only
// be a hard edge made while mixing. A loop is filtered as it plays, running
// on into its own start.
void BandLimit(std::vector<float>& s, int channels, bool loops) {
  constexpr int kHalf = 127;  // 255 taps
  constexpr double kBeta = 8.6;
  auto bessel_i0 = [](double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 30; ++k) {
      term *= (x / (2 * k)) * (x / (2 * k));
      sum += term;
    }
    return sum;
  };
  const double fc = kBandLimitHz / kRate;
  std::vector<double> h(2 * kHalf + 1);
  double total = 0;
  for (int k = -kHalf; k <= kHalf; ++k) {
    const double r = static_cast<double>(k) / kHalf;
    const double window = bessel_i0(kBeta * std::sqrt(1 - r * r)) / bessel_i0(kBeta);
    const double sinc =
        k == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * k) / (std::numbers::pi * k);
    h[k + kHalf] = sinc * window;
    total += h[k + kHalf];
  }
  for (double& c : h) c /= total;  // unity at DC

  const std::size_t ch = static_cast<std::size_t>(channels);
  const long frames = static_cast<long>(s.size() / ch);
  if (frames == 0) return;
  // One channel with kHalf frames more on each side: silence, or for a loop
  // its own other end.
  std::vector<double> in(static_cast<std::size_t>(frames + 2 * kHalf));
  for (std::size_t c = 0; c < ch; ++c) {
    for (long i = -kHalf; i < frames + kHalf; ++i) {
      const long j = loops ? ((i % frames) + frames) % frames : i;
      in[static_cast<std::size_t>(i + kHalf)] =
          j >= 0 && j < frames ? s[static_cast<std::size_t>(j) * ch + c] : 0.0;
    }
    for (long i = 0; i < frames; ++i) {
      const double* x = &in[static_cast<std::size_t>(i)];
      double acc = 0;
      for (int k = 0; k <= 2 * kHalf; ++k) acc += h[k] * x[k];
      s[static_cast<std::size_t>(i) * ch + c] = static_cast<float>(acc);
    }
  }
}

float RaisedCosine(std::size_t i, std::size_t n) {
  return 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(n));
}

// The high-pass, then fades at both ends of a one-shot.
void Clean(std::vector<float>& s, int channels, bool loops) {
  RemoveDc(s, channels, loops);
  BandLimit(s, channels, loops);
  if (loops) return;
  const std::size_t ch = static_cast<std::size_t>(channels), frames = s.size() / ch;
  for (std::size_t i = 0; i < kFadeIn; ++i)
    for (std::size_t c = 0; c < ch; ++c) s[(kLead + i) * ch + c] *= RaisedCosine(i, kFadeIn);
  for (std::size_t i = 0; i < kFadeOut; ++i)
    for (std::size_t c = 0; c < ch; ++c) s[(frames - 1 - i) * ch + c] *= RaisedCosine(i, kFadeOut);
}

struct Meter {
  explicit Meter(int channels)
      : st(ebur128_init(static_cast<unsigned>(channels), kRate,
                        EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK)),
        channels(channels) {}
  ~Meter() { ebur128_destroy(&st); }
  Meter(const Meter&) = delete;
  Meter& operator=(const Meter&) = delete;

  // Feeds `count` frames in 25 ms steps, keeping the loudest momentary reading.
  void Feed(const float* frames, std::size_t count) {
    const std::size_t step = kRate / 40;
    for (std::size_t at = 0; at < count; at += step) {
      const std::size_t n = std::min(step, count - at);
      ebur128_add_frames_float(st, frames + at * channels, n);
      double m = -HUGE_VAL;
      if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS)
        max_momentary = std::max(max_momentary, m);
    }
  }

  ebur128_state* st;
  int channels;
  double max_momentary = -HUGE_VAL;
};

}  // namespace

Loudness Measure(const std::vector<float>& s, int channels, bool loops) {
  Meter meter(channels);
  const std::size_t ch = static_cast<std::size_t>(channels), frames = s.size() / ch;
  meter.Feed(s.data(), frames);
  Loudness out;
  ebur128_loudness_global(meter.st, &out.integrated);
  double peak = 0;
  for (unsigned c = 0; c < static_cast<unsigned>(channels); ++c) {
    double p = 0;
    ebur128_true_peak(meter.st, c, &p);
    peak = std::max(peak, p);
  }
  out.true_peak_db = 20.0 * std::log10(std::max(peak, 1e-9));
  // Every 400 ms window the sound makes: a loop runs on into its start, a
  // one-shot into silence.
  const std::size_t window = kRate * 4 / 10;
  if (loops) {
    for (std::size_t left = window; left > 0;) {
      const std::size_t n = std::min(left, frames);
      meter.Feed(s.data(), n);
      left -= n;
    }
  } else {
    const std::vector<float> silence(window * ch, 0.0f);
    meter.Feed(silence.data(), window);
  }
  out.max_momentary = meter.max_momentary;
  return out;
}

bool Master(std::vector<float>& s, const Mastering& m, Loudness& result, std::string& error) {
  const std::size_t ch = static_cast<std::size_t>(m.channels);
  if (!m.loops) {
    s.insert(s.begin(), kLead * ch, 0.0f);
    s.insert(s.end(), kSettle * ch, 0.0f);
  }
  Clean(s, m.channels, m.loops);
  auto level = [&m](const Loudness& l) {
    return m.measure == Target::kIntegrated ? l.integrated : l.max_momentary;
  };
  // Loudness first; where the peaks then stand too high, a one-shot's
  // transients are limited and the gain found again, since limiting takes a
  // little loudness with it. A loop is only scaled: limiting it would pump.
  double gain_db = m.lufs - level(Measure(s, m.channels, m.loops));
  double ceiling_db = m.max_true_peak_db - 0.5;
  std::vector<float> out;
  for (int pass = 0; pass < 12; ++pass) {
    out = s;
    const float gain = static_cast<float>(std::pow(10.0, gain_db / 20.0));
    for (float& v : out) v *= gain;
    if (!m.loops) {
      Limit(out, m.channels, static_cast<float>(std::pow(10.0, ceiling_db / 20.0)));
      // Limiting an uneven waveform leaves DC behind: filter once more.
      Clean(out, m.channels, m.loops);
    }
    result = Measure(out, m.channels, m.loops);
    const double miss = m.lufs - level(result);
    const double over = result.true_peak_db - m.max_true_peak_db;
    if (std::abs(miss) < 0.05 && over <= 0) break;
    gain_db += miss;
    if (over > 0) ceiling_db -= over + 0.1;
  }
  s = std::move(out);
  char msg[160];
  if (result.true_peak_db > m.max_true_peak_db) {
    std::snprintf(msg, sizeof msg, "at %.1f LUFS the true peak is %.2f dBTP, above %.1f", m.lufs,
                  result.true_peak_db, m.max_true_peak_db);
    error = msg;
    return false;
  }
  if (std::abs(level(result) - m.lufs) > 0.2) {
    std::snprintf(msg, sizeof msg, "reaches %.2f LUFS instead of %.1f", level(result), m.lufs);
    error = msg;
    return false;
  }
  return true;
}

}  // namespace sfx
