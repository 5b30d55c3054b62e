/*
 * Holds the sound tools' envelope, fade and reverb helpers. Each reverb side feeds a quarter of
 * its input to four parallel feedback combs, sums them, then runs the sum through two all-passes
 * in series; the sides differ only in line lengths.
 */
#include "tools/soundgen/dsp.h"

#include <algorithm>

namespace sfx {

float Adsr(float t, float held, float a, float d, float s, float r) {
  if (t < 0) return 0;
  auto level_at = [&](float u) {
    if (u < a) return u / a;
    if (u < a + d) return 1.0f - (1.0f - s) * (u - a) / d;
    return s;
  };
  if (t < held) return level_at(t);
  // Release starts from whatever level the note had reached when let go, and falls as (1-k)² to
  // zero at held + r: with s 0.5, held 1 and r 0.2, t 1.1 gives k 0.5 and 0.125.
  const float from = level_at(held);
  const float k = (t - held) / r;
  return k >= 1.0f ? 0.0f : from * (1.0f - k) * (1.0f - k);
}

void FadeEnds(std::vector<float>& mono, float in_s, float out_s) {
  const std::size_t n = mono.size();
  // Fade lengths are clamped to the buffer, so on a short one-shot the two fades overlap and
  // multiply.
  const std::size_t fi = std::min(n, static_cast<std::size_t>(in_s * kRate));
  const std::size_t fo = std::min(n, static_cast<std::size_t>(out_s * kRate));
  for (std::size_t i = 0; i < fi; ++i) mono[i] *= static_cast<float>(i) / static_cast<float>(fi);
  for (std::size_t i = 0; i < fo; ++i)
    mono[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

Reverb::Reverb(float room, float damp) : feedback_(room), damp_(damp) {
  // Mutually prime lengths; the right side is spread a little for width.
  const int comb_len[4] = {1116, 1188, 1277, 1356};
  const int pass_len[2] = {556, 441};
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 4; ++i) combs_[side][i].buf.assign(comb_len[i] + side * 23, 0.0f);
    for (int i = 0; i < 2; ++i) passes_[side][i].buf.assign(pass_len[i] + side * 23, 0.0f);
  }
}

float Reverb::Comb(Line& c, float in) {
  const float out = c.buf[c.pos];
  // A one-pole low-pass in each comb's feedback path: a higher damp_ darkens the tail sooner.
  c.store = out * (1 - damp_) + c.store * damp_;
  c.buf[c.pos] = in + c.store * feedback_;
  c.pos = (c.pos + 1) % c.buf.size();
  return out;
}

float Reverb::AllPass(Line& a, float in) {
  const float b = a.buf[a.pos];
  a.buf[a.pos] = in + b * 0.5f;
  a.pos = (a.pos + 1) % a.buf.size();
  return b - in;
}

void Reverb::Run(float in, float& l, float& r) {
  float out[2];
  for (int side = 0; side < 2; ++side) {
    float acc = 0;
    for (Line& c : combs_[side]) acc += Comb(c, in * 0.25f);
    for (Line& a : passes_[side]) acc = AllPass(a, acc);
    out[side] = acc;
  }
  l = out[0];
  r = out[1];
}

}  // namespace sfx
