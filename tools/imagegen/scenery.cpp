// The backdrop layers: nebula, ringed planet and the moon's horizon.
#include <cmath>

#include "tools/imagegen/noise.h"
#include "tools/imagegen/pictures.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

Picture DrawBackground() {
  // The game adds this twice at 0.8 per eye, so it stays dim: the clouds
  // should read as depth, not compete with the sprites.
  Canvas c(640, 480, 1);
  const unsigned seed = kSeed ^ 0xB6u;
  c.Over([&](float x, float y, std::size_t) -> Paint {
    const float u = x / 640.0f, v = y / 480.0f;
    // Domain warp gives the clouds their filaments.
    const float wx = Fbm2(u * 3.0f, v * 3.0f, 4, seed) * 0.9f;
    const float wy = Fbm2(u * 3.0f + 7.7f, v * 3.0f + 2.1f, 4, seed + 1) * 0.9f;
    const float cloud = Fbm2(u * 2.6f + wx, v * 2.6f + wy, 6, seed + 2);
    const float hue = Fbm2(u * 1.6f - wy, v * 1.6f + wx, 3, seed + 3);
    const float dust = Fbm2(u * 5.0f + wx * 2, v * 5.0f + wy * 2, 5, seed + 4);
    // A diagonal band where the nebula is densest.
    const float band = std::exp(-std::pow((v - 0.35f - 0.45f * u + 0.1f * wx) / 0.33f, 2.0f));
    float density = Smooth(-0.25f, 0.55f, cloud) * (0.35f + 0.85f * band);
    density *= 1.0f - 0.75f * Smooth(0.0f, 0.5f, dust);  // dark lanes
    const Rgb violet = Hex(96, 34, 128), teal = Hex(20, 96, 122), rose = Hex(150, 40, 90);
    Rgb neb = Mix(violet, teal, Smooth(-0.3f, 0.35f, hue));
    neb = Mix(neb, rose, Smooth(0.25f, 0.6f, hue) * 0.6f);
    const float glow = std::pow(density, 1.6f);
    Rgb col = Hex(6, 8, 22) + neb * (0.55f * glow);
    // Hot cores inside the densest clouds.
    col = col + Hex(120, 110, 160) * (0.22f * std::pow(Smooth(0.35f, 0.8f, cloud) * band, 3.0f));
    return {col, 1.0f};
  });
  // Distant, faint stars; the bright moving ones are the game's own star field.
  c.Add([&](float x, float y, std::size_t) -> Rgb {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const float h = HashUnit(static_cast<unsigned>(ix), static_cast<unsigned>(iy), seed + 6);
    if (h < 0.9955f) return {};
    const float b = (h - 0.9955f) / 0.0045f;
    const float warm = HashUnit(static_cast<unsigned>(iy), static_cast<unsigned>(ix), seed + 7);
    return Mix(Hex(150, 170, 255), Hex(255, 220, 180), warm) * (0.12f + 0.45f * b * b);
  });
  return {"background.png", 640, 480, c.Resolve(false)};
}

Picture DrawPlanet() {
  Canvas c(304, 178, 4);
  const float cx = 152.0f, cy = 89.0f, R = 64.0f;
  const float tilt = -11.0f * kPi / 180.0f, flat = 0.27f;
  const float ring_in = 86.0f, ring_out = 146.0f;
  const unsigned seed = kSeed ^ 0x9A7u;
  const float ct = std::cos(tilt), st = std::sin(tilt);
  auto frame = [&](float x, float y, float& u, float& v) {
    const float dx = x - cx, dy = y - cy;
    u = dx * ct + dy * st;
    v = -dx * st + dy * ct;
  };
  // Ring density across its width: bands, a dark gap, soft edges.
  auto ring = [&](float x, float y, bool front) -> Paint {
    float u, v;
    frame(x, y, u, v);
    if ((v > 0) != front) return {};
    const float rho = std::sqrt(u * u + (v / flat) * (v / flat));
    if (rho < ring_in || rho > ring_out) return {};
    const float t = (rho - ring_in) / (ring_out - ring_in);
    float d = 0.55f + 0.3f * std::sin(t * 38.0f) * std::sin(t * 11.0f + 1.0f);
    d += 0.25f * Noise2(t * 60.0f, 0.5f, seed);
    d = std::max(d, 0.15f);  // never fully clear inside the ring
    // The gap is thin dust, not empty: a fully clear gap would punch holes into
    // the masked sprite where it narrows to a pixel.
    d *= 1.0f - 0.7f * std::exp(-std::pow((t - 0.62f) / 0.035f, 2.0f));
    d *= Smooth(0.0f, 0.06f, t) * Smooth(1.0f, 0.9f, t);
    // The planet's shadow falls across the ring behind it, away from the light.
    // It darkens the dust rather than thinning it, so no holes open up.
    const bool shadowed = !front && u > 0 && std::abs(v / flat) < R * 1.02f;
    Rgb col =
        Mix(Hex(150, 140, 130), Hex(230, 215, 190), Clamp01(0.5f + 0.5f * std::sin(t * 23.0f)));
    if (shadowed) col = col * 0.2f;
    return {col * (0.7f + 0.3f * (1.0f - t)), Clamp01(d) * 0.9f};
  };
  c.Over([&](float x, float y, std::size_t) { return ring(x, y, false); });
  c.Over([&](float x, float y, std::size_t) -> Paint {
    const float dx = (x - cx) / R, dy = (y - cy) / R;
    const float r2 = dx * dx + dy * dy;
    if (r2 > 1.0f) return {};
    const float nz = std::sqrt(1.0f - r2);
    float u, v;
    frame(x, y, u, v);
    // Latitude bands in the ring's plane, stirred by turbulence.
    const float lat = v / R + 0.06f * Fbm2(u * 0.05f, v * 0.08f, 4, seed + 1);
    const float b = std::sin(lat * 17.0f) * 0.5f + 0.5f;
    const float b2 = std::sin(lat * 41.0f + 0.7f) * 0.5f + 0.5f;
    Rgb col = Mix(Hex(226, 190, 140), Hex(170, 100, 62), b);
    col = Mix(col, Hex(248, 232, 200), b2 * 0.35f);
    // A storm, because every good gas giant has one.
    const float storm =
        std::exp(-(std::pow((u - 22) / 9.0f, 2.0f) + std::pow((v - 18) / 4.5f, 2.0f)));
    col = Mix(col, Hex(200, 80, 50), storm * 0.8f);
    const float light = Clamp01(-0.62f * dx - 0.45f * dy + 0.64f * nz);
    const float lit = std::pow(light, 0.8f);
    col = col * (0.04f + 1.0f * lit) * (0.6f + 0.4f * nz);
    // Thin atmosphere on the sunlit limb.
    col = col + Hex(120, 170, 255) * (0.5f * std::pow(1.0f - nz, 3.0f) * Clamp01(light * 3.0f));
    return {col, 1.0f};
  });
  c.Over([&](float x, float y, std::size_t) { return ring(x, y, true); });
  return {"planet.png", c.width(), c.height(), c.Resolve(true)};
}

Picture DrawMoon() {
  // The top of a huge moon rising from the bottom of the screen.
  Canvas c(511, 52, 4);
  const float cx = 255.5f, R = 700.0f, top = 4.5f;
  const float cy = top + R;
  const unsigned seed = kSeed ^ 0x300u;
  struct Crater {
    float x, depth, r;
  };
  std::vector<Crater> craters;
  Rng rng(seed);
  for (int i = 0; i < 46; ++i) {
    // One draw per statement: the order of operands of * is up to the compiler.
    const float x = rng.Range(10, 501), depth = rng.Range(2, 46);
    const float size = rng.Range(3.0f, 16.0f);
    craters.push_back({x, depth, size * rng.Range(0.5f, 1.0f)});
  }
  auto limb = [&](float x) {
    const float dx = x - cx;
    return cy - std::sqrt(std::max(0.0f, R * R - dx * dx)) + 1.6f * Fbm2(x * 0.03f, 0.5f, 3, seed);
  };
  c.Over([&](float x, float y, std::size_t) -> Paint {
    const float horizon = limb(x);
    if (y < horizon || y > 50.6f || x < 1.0f || x > 510.0f) return {};
    const float depth = y - horizon;  // distance below the skyline
    const float grain = Fbm2(x * 0.09f, y * 0.3f, 5, seed + 1);
    Rgb col = Mix(Hex(120, 122, 134), Hex(180, 178, 172), Clamp01(0.5f + grain));
    float light = 0.8f + 0.3f * Fbm2(x * 0.02f, y * 0.06f, 3, seed + 2);
    // Foreshortened craters: flat ellipses, shadowed on the sun-facing wall.
    for (const Crater& k : craters) {
      const float ky = horizon + k.depth;
      const float squash = 0.25f + 0.012f * k.depth;
      const float dx = (x - k.x) / k.r, dy = (y - ky) / (k.r * squash);
      const float d2 = dx * dx + dy * dy;
      if (d2 < 1.0f) {
        light *= 0.55f + 0.75f * Clamp01(0.5f + 0.9f * dx);
        col = Mix(col, Hex(96, 98, 110), 0.3f);
      } else if (d2 < 1.6f) {
        light *= 1.0f + 0.35f * Clamp01(-dx) * (1.6f - d2) / 0.6f;
      }
    }
    // The sunlit edge and a darker floor toward the viewer.
    light *= 1.0f + 0.8f * std::exp(-depth / 1.4f);
    light *= 1.0f - 0.35f * Clamp01((y - 30.0f) / 20.0f);
    light *= 0.85f + 0.25f * Smooth(0.0f, 511.0f, 511.0f - x);  // sun on the left
    return {col * Clamp01(light), 1.0f};
  });
  return {"moon.png", c.width(), c.height(), c.Resolve(true)};
}

}  // namespace art
