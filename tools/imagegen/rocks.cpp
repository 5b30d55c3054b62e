// The asteroid, its fragments and the star glint.
#include <array>
#include <cmath>

#include "tools/imagegen/noise.h"
#include "tools/imagegen/pictures.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

struct Vec3 {
  float x, y, z;
};
Vec3 Normalize(Vec3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}
float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Upper-left key light. Asteroids spin, so theirs comes more from the front: no side goes black.
const Vec3 kRockLight = Normalize({-0.45f, -0.5f, 0.75f});

struct Crater {
  float x, y, r;
};

}  // namespace

Picture DrawAsteroid() {
  Canvas c(74, 73, 6);
  const float cx = 37.0f, cy = 36.5f;
  const unsigned seed = kSeed ^ 0xA57u;
  // Lumpy outline: radius wanders with angle, sampled on a circle so it closes.
  auto radius = [&](float ang) {
    const float n = Fbm2(std::cos(ang) * 1.1f + 3.0f, std::sin(ang) * 1.1f + 3.0f, 3, seed);
    return 29.5f + 6.5f * n;
  };
  std::vector<Crater> craters;
  Rng rng(seed);
  // Spread-out craters: overlapping bowls read as noise once the rock spins.
  while (craters.size() < 6) {
    const float a = rng.Range(0, 2 * kPi), d = std::sqrt(rng.Unit()) * 21.0f;
    const Crater k{cx + std::cos(a) * d, cy + std::sin(a) * d, rng.Range(4.0f, 8.5f)};
    bool apart = true;
    for (const Crater& o : craters)
      apart = apart && std::hypot(k.x - o.x, k.y - o.y) > (k.r + o.r) * 1.2f;
    if (apart) craters.push_back(k);
  }
  // Height above the image plane: a squashed dome, bumps and crater bowls.
  auto height = [&](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    const float r = std::sqrt(dx * dx + dy * dy), R = radius(std::atan2(dy, dx));
    const float q = Clamp01(r / R);
    // A fixed crown height: scaling it by the wandering radius would pinch the
    // centre, where every angle meets.
    float h = 27.0f * std::sqrt(std::max(0.0f, 1.0f - q * q));
    h += 2.6f * Fbm2(x * 0.09f, y * 0.09f, 4, seed + 7);
    for (const Crater& k : craters) {
      const float d = std::hypot(x - k.x, y - k.y) / k.r;
      if (d < 1.0f)
        h -= k.r * 0.45f * (1.0f - d * d);
      else if (d < 1.45f)
        h += k.r * 0.16f * std::sin((d - 1.0f) / 0.45f * kPi);
    }
    return h;
  };
  c.Over([&](float x, float y, std::size_t) -> Paint {
    const float dx = x - cx, dy = y - cy;
    const float r = std::sqrt(dx * dx + dy * dy), R = radius(std::atan2(dy, dx));
    if (r > R) return {};
    const float e = 0.25f;
    const Vec3 n = Normalize(
        {height(x - e, y) - height(x + e, y), height(x, y - e) - height(x, y + e), 2 * e});
    const float diffuse = std::max(0.0f, Dot(n, kRockLight));
    const float mottling = Fbm2(x * 0.16f, y * 0.16f, 3, seed + 11);
    Rgb base = Mix(Hex(150, 128, 104), Hex(104, 98, 96), Clamp01(0.5f + mottling * 1.4f));
    base = base * (0.9f + 0.25f * Fbm2(x * 0.6f, y * 0.6f, 2, seed + 13));
    // Cool bounce light on the shadow side keeps the silhouette readable.
    Rgb col = base * (0.16f + 1.0f * diffuse) + Hex(20, 24, 40) * Clamp01(-Dot(n, kRockLight));
    col = col * (1.0f - 0.35f * Smooth(R - 2.0f, R, r));
    return {col, 1.0f};
  });
  return {"asteroid.png", c.width(), c.height(), c.Resolve(true)};
}

Picture DrawFrag() {
  Canvas c(34, 26, 8);
  const unsigned seed = kSeed ^ 0xF4Au;
  const std::vector<Pt> shard = {{3.0f, 15.5f},  {9.5f, 5.5f},   {19.0f, 2.5f}, {31.0f, 8.5f},
                                 {28.0f, 16.5f}, {20.5f, 23.5f}, {9.0f, 22.5f}};
  // A ridge splits the shard into a lit facet and a shaded one.
  const std::vector<Pt> lit = {
      {3.0f, 15.5f}, {9.5f, 5.5f}, {19.0f, 2.5f}, {31.0f, 8.5f}, {16.5f, 13.0f}};
  c.Over([&](float x, float y, std::size_t) -> Paint {
    if (!Inside(shard, x, y)) return {};
    const bool on_lit = Inside(lit, x, y);
    const float grain = Fbm2(x * 0.35f, y * 0.35f, 3, seed);
    Rgb col = Mix(Hex(170, 150, 128), Hex(118, 108, 104), Clamp01(0.5f + grain * 1.5f));
    col = col * (on_lit ? 1.0f - 0.012f * x : 0.42f);
    const float edge = EdgeDistance(shard, x, y);
    // Hot rim: the shard is still glowing from the blast.
    const float rim = (1.0f - Smooth(0.0f, 2.4f, edge)) * Clamp01((y - 6.0f) / 14.0f + 0.2f);
    col = Mix(col, Hex(255, 150, 50), rim * 0.9f);
    if (edge < 0.5f) col = col * 0.7f;
    return {col, 1.0f};
  });
  return {"frag.png", c.width(), c.height(), c.Resolve(true)};
}

Picture DrawStar() {
  Canvas c(28, 26, 8);
  const float cx = 14.0f, cy = 13.0f;
  c.Add([&](float x, float y, std::size_t) -> Rgb {
    const float dx = x - cx, dy = y - cy;
    const float r2 = dx * dx + dy * dy;
    // Core, halo and a four-point glint; the window fades all to nothing
    // a pixel short of the border so the sprite keeps its transparent frame.
    float v = 1.3f * std::exp(-r2 / 2.2f) + 0.35f * std::exp(-r2 / 18.0f);
    v += 0.9f * std::exp(-dy * dy / 0.35f) * std::exp(-std::abs(dx) / 3.6f);
    v += 0.9f * std::exp(-dx * dx / 0.35f) * std::exp(-std::abs(dy) / 3.3f);
    const float u = (dx + dy) * 0.7071f, w = (dx - dy) * 0.7071f;
    v += 0.25f * std::exp(-u * u / 0.3f) * std::exp(-std::abs(w) / 2.0f);
    v += 0.25f * std::exp(-w * w / 0.3f) * std::exp(-std::abs(u) / 2.0f);
    v *= (1.0f - Smooth(9.0f, 12.8f, std::abs(dx))) * (1.0f - Smooth(8.0f, 11.8f, std::abs(dy)));
    const Rgb tint = Mix(Hex(150, 190, 255), Hex(255, 255, 255), Clamp01(v));
    return tint * v;
  });
  return {"star.png", c.width(), c.height(), c.Resolve(true)};
}

}  // namespace art
