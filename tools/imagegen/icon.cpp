// The program's icon for desktop menus: a rounded tile of deep space with the
// ringed planet low on the right and the ship climbing across it, its red and
// cyan eye images showing on either side as through anaglyph glasses.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/noise.h"
#include "tools/imagegen/pictures.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265f;

// Signed distance to a rounded square centred in the unit tile: negative
// inside. In tile units (0..1).
float TileDistance(float u, float v) {
  const float half = 0.46f, radius = 0.17f;
  const float qx = std::abs(u - 0.5f) - (half - radius);
  const float qy = std::abs(v - 0.5f) - (half - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

Picture DrawIcon(int size) {
  // Small icons get more samples per pixel so the ship's outline holds up.
  const int ss = std::max(4, 512 / size);
  Canvas c(size, size, ss);
  const float s = static_cast<float>(size);
  const unsigned seed = kSeed ^ 0x1C0u;
  auto in_tile = [&](float x, float y) { return TileDistance(x / s, y / s) <= 0.0f; };

  // Space: a dark blue-violet fall with two faint nebula glows.
  c.Over([&](float x, float y, std::size_t) -> Paint {
    if (!in_tile(x, y)) return {};
    const float u = x / s, v = y / s;
    Rgb col = Mix(Hex(8, 10, 32), Hex(26, 12, 52), v);
    col = col + Hex(70, 30, 110) * (0.5f * std::exp(-(std::pow((u - 0.2f) / 0.25f, 2.0f) +
                                                      std::pow((v - 0.25f) / 0.18f, 2.0f))));
    col = col + Hex(20, 60, 120) * (0.35f * std::exp(-(std::pow((u - 0.75f) / 0.3f, 2.0f) +
                                                       std::pow((v - 0.35f) / 0.2f, 2.0f))));
    col = col * (0.9f + 0.2f * Fbm2(u * 6.0f, v * 6.0f, 3, seed));
    return {col, 1.0f};
  });

  // A handful of stars, larger on larger icons but never below a pixel.
  Rng rng(seed);
  for (int i = 0; i < 18; ++i) {
    const float sx = (0.1f + 0.8f * rng.Unit()) * s, sy = (0.1f + 0.8f * rng.Unit()) * s;
    const float r = std::max(0.6f, s * (0.004f + 0.006f * rng.Unit()));
    c.Add(
        [&](float x, float y, std::size_t) -> Rgb {
          if (!in_tile(x, y)) return {};
          const float d2 = (std::pow(x - sx, 2.0f) + std::pow(y - sy, 2.0f)) / (r * r);
          return Hex(200, 210, 255) * std::exp(-d2);
        },
        sx - 4 * r, sy - 4 * r, sx + 4 * r, sy + 4 * r);
  }

  // The planet, lit from the upper left, with a thin tilted ring.
  const float pcx = 0.8f * s, pcy = 0.84f * s, pr = 0.34f * s;
  const float tilt = -14.0f * kPi / 180.0f, ct = std::cos(tilt), st = std::sin(tilt);
  auto ring = [&](float x, float y, bool front) -> Paint {
    if (!in_tile(x, y)) return {};
    const float dx = x - pcx, dy = y - pcy;
    const float u = dx * ct + dy * st, v = -dx * st + dy * ct;
    if ((v > 0) != front) return {};
    const float rho = std::hypot(u, v / 0.22f) / pr;
    if (rho < 1.25f || rho > 1.7f) return {};
    const float t = (rho - 1.25f) / 0.45f;
    return {Mix(Hex(150, 140, 170), Hex(225, 215, 240), t),
            0.75f * Smooth(0.0f, 0.15f, t) * Smooth(1.0f, 0.8f, t)};
  };
  c.Over([&](float x, float y, std::size_t) { return ring(x, y, false); });
  c.Over([&](float x, float y, std::size_t) -> Paint {
    if (!in_tile(x, y)) return {};
    const float dx = (x - pcx) / pr, dy = (y - pcy) / pr, r2 = dx * dx + dy * dy;
    if (r2 > 1.0f) return {};
    const float nz = std::sqrt(1.0f - r2);
    const float light = Clamp01(0.15f + 0.85f * (-0.6f * dx - 0.55f * dy + 0.58f * nz));
    const float bands = 0.5f + 0.5f * std::sin(dy * 11.0f + 2.0f * Noise2(dx * 3, dy * 3, seed));
    const Rgb col = Mix(Hex(90, 90, 170), Hex(180, 180, 230), bands) * light;
    return {col, 1.0f};
  });
  c.Over([&](float x, float y, std::size_t) { return ring(x, y, true); });

  // The ship: its two eye images first, then the ship itself in the middle.
  Placement ship;
  ship.x = 0.44f * s;
  ship.y = 0.44f * s;
  ship.scale = 0.64f * s / 33.0f;
  ship.angle = 35.0f;
  const float eye = 0.035f * s;
  Placement left = ship, right = ship;
  left.x -= eye;
  left.tint = {1.0f, 0.15f, 0.12f};
  left.alpha = 0.8f;
  right.x += eye;
  right.tint = {0.1f, 0.85f, 1.0f};
  right.alpha = 0.8f;
  PaintShip(c, left);
  PaintShip(c, right);
  PaintShip(c, ship);

  return {"icon_" + std::to_string(size) + ".png", size, size, c.ResolveRgba(), 4};
}

}  // namespace art
