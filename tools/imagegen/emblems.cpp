// The intro emblem and the flat-mode title banner: lettering in the game's font.
#include <cmath>

#include "tools/imagegen/noise.h"
#include "tools/imagegen/pictures.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

// A soft outline: the text blurred, then cut off well above zero.
Mask Outline(const Mask& text, int radius_samples) {
  // The blur uses half the given radius, never less than 1. Three box passes then spread the
  // coverage, and Smooth turns the blur's thin tail (0.015..0.22) into full coverage, which makes
  // the band solid.
  Mask m = text;
  m.BoxBlur(std::max(1, radius_samples / 2));
  for (float& v : m.v) v = Smooth(0.015f, 0.22f, v);
  return m;
}

// Polished metal: bright sky above the waist, darker ground with a glint below.
Rgb Chrome(float t, Rgb sky_top, Rgb sky_low, Rgb ground_top, Rgb ground_low) {
  // Below t 0.52 it is the sky gradient. Above it, g rescales 0.52..1 to 0..1 over the ground
  // gradient, with a white glint peaking at g 0.55, which is t of about 0.784.
  if (t < 0.52f) return Mix(sky_top, sky_low, t / 0.52f);
  const float g = (t - 0.52f) / 0.48f;
  Rgb c = Mix(ground_top, ground_low, g);
  return c + Rgb{1, 1, 1} * (0.35f * std::exp(-std::pow((g - 0.55f) / 0.12f, 2.0f)));
}

}  // namespace

Picture DrawLogo(const Typeface& face) {
  const int W = 420, H = 236, ss = 4;
  Canvas c(W, H, ss);
  const float cx = 210.0f, cy = 72.0f;
  const float tilt = -7.0f * kPi / 180.0f, ct = std::cos(tilt), st = std::sin(tilt);
  // Everything luminous fades out before the border.
  auto frame_fade = [&](float x, float y) {
    // Zero within 2 pixels of a side, reaching 1 at 14 pixels from the left or right and 12 from
    // the top or bottom.
    return Smooth(2.0f, 14.0f, std::min(x, W - x)) * Smooth(2.0f, 12.0f, std::min(y, H - y));
  };

  // Accretion disc around the quasar, brighter on the approaching (left) side.
  c.Add([&](float x, float y, std::size_t) -> Rgb {
    const float dx = x - cx, dy = y - cy;
    // Rotates by the tilt into the disc's frame; rho is 1 on an ellipse 190 by 34 pixels wide, and
    // the ring peaks at rho 0.78.
    const float u = dx * ct + dy * st, v = -dx * st + dy * ct;
    const float rho = std::sqrt(u * u / (190.0f * 190.0f) + v * v / (34.0f * 34.0f));
    const float swirl = 0.75f + 0.25f * Fbm2(std::atan2(v * 5.5f, u) * 3.0f, rho * 6.0f, 3, kSeed);
    const float ring = std::exp(-std::pow((rho - 0.78f) / 0.16f, 2.0f)) * swirl;
    // Brighter where u is negative: u = -190 clamps to a factor of 1.0, and u = 95 gives 0.55.
    const float beam = 0.55f + 0.45f * Clamp01(-u / 190.0f + 0.5f);
    const Rgb hot = Mix(Hex(60, 150, 255), Hex(210, 120, 255), Clamp01(1.0f - rho));
    return hot * (0.9f * ring * beam * frame_fade(x, y));
  });
  // Core and polar jets.
  c.Add([&](float x, float y, std::size_t) -> Rgb {
    const float dx = x - cx, dy = y - cy;
    const float r2 = dx * dx + dy * dy;
    // A tight core with a wide halo, then a vertical jet that widens with |dy| and a horizontal
    // streak.
    float v = 1.6f * std::exp(-r2 / 40.0f) + 0.45f * std::exp(-r2 / 900.0f);
    const float spread = 1.2f + std::abs(dy) * 0.05f;
    v += 0.8f * std::exp(-dx * dx / (spread * spread)) * std::exp(-std::abs(dy) / 55.0f);
    v += 0.5f * std::exp(-dy * dy / 2.0f) * std::exp(-std::abs(dx) / 40.0f);
    // Turns whiter as v passes 0.3; v itself is not capped, but Add caps coverage at 1.
    return Mix(Hex(120, 160, 255), Hex(255, 255, 255), Clamp01(v - 0.3f)) * (v * frame_fade(x, y));
  });

  // "QUASAROK" across the disc.
  Typeface::Style big;
  big.size = 80;
  big.slant = 0.12f;
  big.tracking = 1.5f;
  big.stretch = 1.0f;
  // The width measured at stretch 1 sets the stretch that aims the word at 388 pixels.
  big.stretch = 388.0f / face.Measure("QUASAROK", big);
  const float cap = face.CapHeight(big);
  const float base = cy + cap * 0.5f + 22.0f;
  Mask word = c.EmptyMask();
  face.Draw(word, ss, "QUASAROK", big, (W - face.Measure("QUASAROK", big)) * 0.5f - 4.0f, base);
  Mask halo = word;
  // Spreads the halo over 9 * ss samples, which is 9 final pixels.
  halo.BoxBlur(9 * ss);
  const Mask edge = Outline(word, 3 * ss);
  // Order matters: the blue glow goes first, then the dark outline over it, then the chrome
  // letters over the outline.
  c.Add([&](float, float, std::size_t i) -> Rgb { return Hex(40, 140, 255) * (1.3f * halo.v[i]); });
  c.Over([&](float, float, std::size_t i) -> Paint { return {Hex(6, 14, 46), edge.v[i]}; });
  c.Over([&](float x, float y, std::size_t i) -> Paint {
    // t runs from 0 at the top of the capitals to 1 at the baseline, which selects the Chrome
    // band.
    const float t = Clamp01((y - (base - cap)) / cap);
    Rgb col =
        Chrome(t, Hex(255, 255, 255), Hex(150, 210, 255), Hex(30, 70, 160), Hex(120, 220, 255));
    col = col * (0.92f + 0.08f * Noise2(x * 0.4f, y * 0.05f, kSeed + 3));
    return {col, word.v[i]};
  });

  // "3D" as the two eyes see it: red and cyan copies, white where they meet.
  Typeface::Style three = big;
  three.size = 98;
  three.stretch = 1.12f;
  three.tracking = 4.0f;
  const float w3 = face.Measure("3D", three);
  const float base3 = 226.0f;
  Mask left = c.EmptyMask(), right = c.EmptyMask();
  face.Draw(left, ss, "3D", three, (W - w3) * 0.5f - 5.0f, base3);
  // The two copies sit 10 pixels apart, 5 either side of centre.
  face.Draw(right, ss, "3D", three, (W - w3) * 0.5f + 5.0f, base3);
  Mask both = left;
  // Combines both copies with max so a single outline surrounds them.
  for (std::size_t i = 0; i < both.v.size(); ++i) both.v[i] = std::max(left.v[i], right.v[i]);
  const Mask edge3 = Outline(both, 3 * ss);
  c.Over([&](float, float, std::size_t i) -> Paint { return {Hex(10, 6, 24), edge3.v[i]}; });
  c.Over([&](float, float, std::size_t i) -> Paint {
    const float l = left.v[i], r = right.v[i];
    const float a = std::max(l, r);
    if (a <= 0) return {};
    // Weights each copy by its share of coverage: left alone is red, right alone is cyan, and both
    // at full sum to (1.1, 1.11, 1.2), which the clamp makes white.
    const Rgb col = Rgb{1.0f, 0.16f, 0.2f} * (l / a) + Rgb{0.1f, 0.95f, 1.0f} * (r / a);
    return {Rgb{std::min(1.0f, col.r), std::min(1.0f, col.g), std::min(1.0f, col.b)}, a};
  });
  return {"logo.png", W, H, c.Resolve(true)};
}

Picture DrawTitle(const Typeface& face) {
  const int W = 371, H = 31, ss = 4;
  Canvas c(W, H, ss);
  Typeface::Style st;
  st.size = 30;
  st.slant = 0.1f;
  st.tracking = 3.0f;
  st.stretch = 1.0f;
  // Same fitting as the logo, aiming this line at 352 pixels.
  st.stretch = 352.0f / face.Measure("QUASAROK 3D", st);
  const float cap = face.CapHeight(st);
  // Centres the capitals vertically, since base - cap/2 = H/2; cap 20 gives a baseline at 25.5.
  const float base = (H + cap) * 0.5f;
  const float x0 = (W - face.Measure("QUASAROK 3D", st)) * 0.5f - 1.5f;
  // "3D" starts after the measured "QUASAROK " plus one more tracking step.
  const float x3 = x0 + face.Measure("QUASAROK ", st) + st.tracking;
  Mask gold = c.EmptyMask(), cyan = c.EmptyMask();
  face.Draw(gold, ss, "QUASAROK", st, x0, base);
  face.Draw(cyan, ss, "3D", st, x3, base);
  Mask all = gold;
  for (std::size_t i = 0; i < all.v.size(); ++i) all.v[i] = std::max(gold.v[i], cyan.v[i]);
  const Mask edge = Outline(all, 2 * ss);
  c.Over([&](float, float, std::size_t i) -> Paint { return {Hex(40, 12, 8), edge.v[i]}; });
  c.Over([&](float, float y, std::size_t i) -> Paint {
    const float t = Clamp01((y - (base - cap)) / cap);
    // Cyan takes precedence wherever it has coverage; everything else gets the gold chrome.
    if (cyan.v[i] > 0) {
      return {
          Chrome(t, Hex(240, 255, 255), Hex(110, 230, 255), Hex(10, 90, 170), Hex(80, 200, 255)),
          cyan.v[i]};
    }
    return {Chrome(t, Hex(255, 252, 220), Hex(255, 200, 70), Hex(170, 70, 10), Hex(255, 160, 40)),
            gold.v[i]};
  });
  return {"title.png", W, H, c.Resolve(true)};
}

}  // namespace art
