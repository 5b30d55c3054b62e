// The ship, its flame, the saucer and the menu pointer: small hard-edged
// sprites, lit from the upper left like everything else in the game.
#include <cmath>

#include "tools/imagegen/pictures.h"

namespace art {

namespace {

// Uses the sprite rules, so samples with under 4% average coverage end up pure black.
Picture Finish(const char* name, const Canvas& c) {
  return {name, c.width(), c.height(), c.Resolve(true)};
}

// Returns 1 on the ellipse, less inside and 0 at the centre; callers compare it to values below 1
// (0.72, 0.75, 0.8) to darken a rim.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy;
}

}  // namespace

// Paints into a canvas it is given, at the Placement's position, angle in degrees, scale, tint and
// alpha, so the icon can reuse it for tinted copies.
void PaintShip(Canvas& c, const Placement& at) {
  const float rad = at.angle * 3.14159265f / 180.0f, ca = std::cos(rad), sa = std::sin(rad);
  // Canvas point to the ship's own 31 x 33 frame.
  auto local = [&](float& x, float& y) {
    const float dx = x - at.x, dy = y - at.y;
    // Rotates back by the angle and divides by scale, so the placement point lands on (15.5,
    // 16.5), the centre of the 31 x 33 frame.
    x = (dx * ca + dy * sa) / at.scale + 15.5f;
    y = (-dx * sa + dy * ca) / at.scale + 16.5f;
  };
  // Tint multiplies each channel and alpha scales coverage, so a tinted copy composites only
  // partly over what lies below.
  auto tinted = [&](Paint p) -> Paint { return {p.c * at.tint, p.a * at.alpha}; };
  const float cx = 15.5f;
  // Mirror-symmetric outline, nose at the top.
  const std::vector<Pt> hull = {{cx, 1.6f},     {17.6f, 7.5f},  {19.0f, 14.5f}, {28.8f, 24.0f},
                                {28.8f, 28.6f}, {21.2f, 26.8f}, {19.6f, 30.8f}, {11.4f, 30.8f},
                                {9.8f, 26.8f},  {2.2f, 28.6f},  {2.2f, 24.0f},  {12.0f, 14.5f},
                                {13.4f, 7.5f}};
  // The wing polygons reuse the hull's outer vertices and add an inner vertex at y 21, which
  // splits each wing from the fuselage.
  const std::vector<Pt> left_wing = {
      {12.0f, 14.5f}, {2.2f, 24.0f}, {2.2f, 28.6f}, {9.8f, 26.8f}, {11.2f, 21.0f}};
  const std::vector<Pt> right_wing = {
      {19.0f, 14.5f}, {28.8f, 24.0f}, {28.8f, 28.6f}, {21.2f, 26.8f}, {19.8f, 21.0f}};
  const Rgb steel = Hex(176, 192, 214), wing = Hex(96, 112, 150), stripe = Hex(235, 60, 52);
  c.Over([&](float x, float y, std::size_t) -> Paint {
    local(x, y);
    // An empty Paint has zero alpha, and Over skips it.
    if (!Inside(hull, x, y)) return {};
    const bool lw = Inside(left_wing, x, y), rw = Inside(right_wing, x, y);
    Rgb base = (lw || rw) ? wing : steel;
    // Red tips on the wings.
    if ((lw && x < 6.0f) || (rw && x > 25.0f)) base = stripe;
    // Fake cylinder across the fuselage, light from the left.
    const float across = (x - cx) / 4.0f;
    // Brighter toward the left and toward the nose; at the nose (y 1.6, x = cx) this gives about
    // 1.02, which the clamp below caps at 1.
    float light = 0.78f - 0.32f * across + 0.25f * (1.0f - y / 33.0f);
    // On the wings the fuselage term is replaced: the left wing gets +0.15 and the right -0.1, and
    // both dim toward the rear.
    if (lw || rw) light = 0.85f - 0.02f * (y - 20.0f) + (lw ? 0.15f : -0.1f);
    // Ridge highlight down the spine.
    light += 0.35f * std::exp(-std::pow((x - cx + 0.6f) / 0.7f, 2.0f)) * (y < 27 ? 1.0f : 0.0f);
    Rgb col = base * Clamp01(light);
    // Panel seam between fuselage and wings.
    if (std::abs(std::abs(x - cx) - 3.6f) < 0.35f && y > 15.5f && y < 27.0f) col = col * 0.55f;
    const float edge = EdgeDistance(hull, x, y);
    // Points within 0.7 frame units of the outline are halved, which draws a dark border.
    if (edge < 0.7f) col = col * 0.5f;
    return tinted({col, 1.0f});
  });
  // Canopy.
  c.Over([&](float x, float y, std::size_t) -> Paint {
    local(x, y);
    const float e = Ellipse(x, y, cx, 12.0f, 2.1f, 4.4f);
    if (e > 1.0f) return {};
    // Runs from bright cyan at y 8.5 to deep blue by y 15.5.
    Rgb glass = Mix(Hex(120, 245, 255), Hex(10, 60, 120), Clamp01((y - 8.5f) / 7.0f));
    const float spec = std::exp(-Ellipse(x, y, cx - 0.7f, 10.0f, 0.6f, 1.4f));
    glass = glass + Rgb{1, 1, 1} * (0.8f * spec);
    if (e > 0.72f) glass = glass * 0.6f;
    return tinted({glass, 1.0f});
  });
  // Engine nozzles glowing faintly.
  c.Over([&](float x, float y, std::size_t) -> Paint {
    local(x, y);
    // The first nozzle whose ellipse holds the point wins; e blends from a hot centre at 0 to a
    // darker rim at 1.
    for (float nx : {13.3f, 17.7f}) {
      const float e = Ellipse(x, y, nx, 29.8f, 1.3f, 0.9f);
      if (e <= 1.0f) return tinted({Mix(Hex(255, 200, 90), Hex(150, 40, 20), e), 1.0f});
    }
    return {};
  });
}

Picture DrawShip() {
  Canvas c(31, 33, 8);
  // This point is the frame centre that local maps to, so the ship sits in the middle of the
  // canvas.
  PaintShip(c, {15.5f, 16.5f});
  return Finish("ship.png", c);
}

Picture DrawFire() {
  Canvas c(9, 14, 8);
  // Exhaust plume: wide at the nozzle (top), a hot point at the bottom.
  c.Over([&](float x, float y, std::size_t) -> Paint {
    // Maps y 1.3..13.2 onto t 0..1.
    const float t = (y - 1.3f) / 11.9f;  // 0 at the nozzle, 1 at the tip
    if (t < 0 || t > 1) return {};
    // The half-width shrinks as (1-t)^0.75 and ripples by up to 15%; at t = 0 it is 3.4 * 0.85 =
    // 2.89.
    const float half = 3.4f * std::pow(1.0f - t, 0.75f) * (0.85f + 0.15f * std::sin(t * 9.0f));
    // The max guards the division as the half-width reaches zero at the tip.
    const float d = std::abs(x - 4.5f) / std::max(half, 0.05f);
    if (d > 1.0f) return {};
    // Hottest on the axis near the nozzle; d = 0 and t = 0 give 1.1, clamped to 1.
    const float heat = Clamp01((1.0f - d * d) * (1.1f - 0.9f * t));
    Rgb col = Mix(Hex(200, 30, 10), Hex(255, 150, 30), Smooth(0.05f, 0.45f, heat));
    col = Mix(col, Hex(255, 250, 210), Smooth(0.55f, 0.95f, heat));
    // With its edges reversed, Smooth gives full coverage for d up to 0.75 and falls to 0 at d =
    // 1, which softens the flame's sides.
    return {col, Smooth(1.0f, 0.75f, d)};
  });
  return Finish("fire.png", c);
}

Picture DrawUfo() {
  Canvas c(31, 14, 8);
  const float cx = 15.5f;
  // Underside bulge.
  c.Over([&](float x, float y, std::size_t) -> Paint {
    const float e = Ellipse(x, y, cx, 10.2f, 7.2f, 2.6f);
    // Only the lower part of this ellipse is kept; the disc painted later covers the join.
    if (e > 1.0f || y < 8.0f) return {};
    const Rgb col = Mix(Hex(110, 96, 140), Hex(40, 30, 60), Clamp01((y - 8.0f) / 4.5f));
    return {e > 0.75f ? col * 0.6f : col, 1.0f};
  });
  // Glass dome.
  c.Over([&](float x, float y, std::size_t) -> Paint {
    const float e = Ellipse(x, y, cx, 6.8f, 5.6f, 5.4f);
    // The dome is cut at y 7.2, and the disc painted next hides its base.
    if (e > 1.0f || y > 7.2f) return {};
    Rgb glass = Mix(Hex(150, 255, 190), Hex(20, 110, 90), Clamp01((x - 11.0f) / 9.0f));
    glass = glass + Rgb{1, 1, 1} * (0.9f * std::exp(-Ellipse(x, y, 13.6f, 3.3f, 1.1f, 0.9f)));
    return {e > 0.8f ? glass * 0.65f : glass, 1.0f};
  });
  // Saucer disc with a bright rim band.
  c.Over([&](float x, float y, std::size_t) -> Paint {
    const float e = Ellipse(x, y, cx, 8.4f, 14.1f, 3.0f);
    if (e > 1.0f) return {};
    const float v = (y - 5.4f) / 6.0f;
    float light = 1.05f - 0.8f * v - 0.18f * (x - cx) / 14.1f;
    // Adds a bright band centred on y 7.3.
    light += 0.45f * std::exp(-std::pow((y - 7.3f) / 0.5f, 2.0f));
    Rgb col = Hex(190, 180, 210) * Clamp01(light);
    if (e > 0.8f) col = col * 0.6f;
    return {col, 1.0f};
  });
  // Running lights along the rim.
  const Rgb lamps[] = {Hex(255, 80, 60), Hex(255, 230, 80), Hex(90, 255, 240), Hex(255, 230, 80),
                       Hex(255, 80, 60)};
  c.Over([&](float x, float y, std::size_t) -> Paint {
    for (int i = 0; i < 5; ++i) {
      // Puts the lamps at x 5, 10.25, 15.5, 20.75 and 26, so the middle one sits on cx.
      const float lx = 5.0f + 5.25f * static_cast<float>(i);
      const float e = Ellipse(x, y, lx, 9.2f, 1.1f, 0.9f);
      // White at the lamp's centre, turning to its colour by e = 0.6.
      if (e <= 1.0f) return {Mix(Rgb{1, 1, 1}, lamps[i], Smooth(0.0f, 0.6f, e)), 1.0f};
    }
    return {};
  });
  return Finish("ufo.png", c);
}

Picture DrawPointer() {
  Canvas c(49, 46, 8);
  // A dart whose tip is the hot spot at the top-left corner.
  const Pt tip{2.5f, 2.5f}, notch{21.5f, 21.0f};
  // The notch is an inward vertex, so the dart is concave; Inside's even-odd test handles that.
  const std::vector<Pt> dart = {tip, {44.0f, 17.0f}, notch, {17.5f, 42.5f}};
  const std::vector<Pt> upper = {tip, {44.0f, 17.0f}, notch};
  c.Over([&](float x, float y, std::size_t) -> Paint {
    if (!Inside(dart, x, y)) return {};
    const float along = ((x - tip.x) + (y - tip.y)) / 60.0f;  // 0 at the tip
    // The triangle tip, (44, 17), notch is the upper face, shaded lighter than the lower one.
    const bool top = Inside(upper, x, y);
    Rgb col = top ? Mix(Hex(235, 255, 255), Hex(40, 170, 230), along * 1.4f)
                  : Mix(Hex(120, 200, 240), Hex(20, 60, 150), along * 1.4f);
    const float edge = EdgeDistance(dart, x, y);
    // White near the outline, fading to the body colour by a distance of 1.6; the next line then
    // overrides distances below 0.45, so the white shows as a band just inside a dark rim.
    col = Mix(Hex(255, 255, 255), col, Smooth(0.4f, 1.6f, edge));
    if (edge < 0.45f) col = Hex(30, 80, 140);
    return {col, 1.0f};
  });
  return Finish("pointer.png", c);
}

}  // namespace art
