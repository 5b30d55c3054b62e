/*
 * Keeps a grid of float samples, ss x ss per final pixel, stored row by row at width*ss samples to
 * a row. The painting templates in the header write into that grid. Resolve and ResolveRgba then
 * reduce each ss x ss block to one 8-bit pixel through SumAt. Mask holds coverage on the same
 * sample grid, so mask.v[i] lines up with the sample index i that Over and Add pass to their
 * callbacks. BoxBlur and Dilate reshape a mask in place, and Inside and EdgeDistance test points
 * against polygons in final-pixel units.
 */
#include "tools/imagegen/canvas.h"

namespace art {

// Every sample starts at zero, which means black and uncovered; a 31 x 33 canvas at ss 8 holds 248
// * 264 = 65472 samples.
Canvas::Canvas(int width, int height, int ss)
    : width_(width),
      height_(height),
      ss_(ss),
      px_(static_cast<std::size_t>(width) * height * ss * ss) {}

// The sizes are counted in samples, not pixels, so a mask index is the same as a canvas sample
// index.
Mask Canvas::EmptyMask() const {
  Mask m;
  m.w = width_ * ss_;
  m.h = height_ * ss_;
  m.v.assign(static_cast<std::size_t>(m.w) * m.h, 0.0f);
  return m;
}

Canvas::Sample Canvas::SumAt(int x, int y) const {
  const int sw = width_ * ss_;
  Sample sum;
  for (int j = 0; j < ss_; ++j) {
    for (int i = 0; i < ss_; ++i) {
      // Sample row is y*ss+j and column is x*ss+i inside a row sw samples wide; at ss 8, pixel (1,
      // 0) covers sample columns 8..15 of rows 0..7.
      const Sample& s = px_[static_cast<std::size_t>(y * ss_ + j) * sw + (x * ss_ + i)];
      sum.r += s.r;
      sum.g += s.g;
      sum.b += s.b;
      sum.a += s.a;
    }
  }
  return sum;
}

std::vector<std::uint8_t> Canvas::Resolve(bool sprite) const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 3);
  // Turns the block sum into an average; at ss 4 each sample weighs 1/16.
  const float norm = 1.0f / static_cast<float>(ss_ * ss_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      auto [r, g, b, a] = SumAt(x, y);
      // Over keeps colour multiplied by coverage, so a partly covered pixel comes out darker, and
      // that is what blends edges into black.
      r *= norm, g *= norm, b *= norm, a *= norm;
      auto q = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
      int qr = q(r), qg = q(g), qb = q(b);
      if (sprite) {
        // Below 4% average coverage the colour is forced to pure black, so faint fringes read as
        // transparent.
        if (a < 0.04f) {
          qr = qg = qb = 0;
        } else if (qr == 0 && qg == 0 && qb == 0 && a >= 0.5f) {
          // Dark but solid: keep it out of the transparent colour.
          qr = qg = qb = 1;
        }
      }
      std::uint8_t* o = &out[(static_cast<std::size_t>(y) * width_ + x) * 3];
      o[0] = static_cast<std::uint8_t>(qr);
      o[1] = static_cast<std::uint8_t>(qg);
      o[2] = static_cast<std::uint8_t>(qb);
    }
  }
  return out;
}

std::vector<std::uint8_t> Canvas::ResolveRgba() const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 4);
  const float norm = 1.0f / static_cast<float>(ss_ * ss_);
  auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // Samples hold colour over black; weigh by coverage to un-premultiply.
      const auto [r, g, b, a] = SumAt(x, y);
      std::uint8_t* o = &out[(static_cast<std::size_t>(y) * width_ + x) * 4];
      // The colour sums and the coverage sum hold the same number of samples, so r/a is the
      // coverage-weighted colour and norm cancels out. For example, 4 of 16 samples covered in
      // white gives r = a = 4, so the colour is 1 and alpha is 4/16, written as 64. No coverage
      // gives black.
      const float k = a > 0 ? 1.0f / a : 0.0f;
      o[0] = q(r * k);
      o[1] = q(g * k);
      o[2] = q(b * k);
      o[3] = q(a * norm);
    }
  }
  return out;
}

void Mask::BoxBlur(int radius) {
  // A radius of zero or less leaves the mask unchanged.
  if (radius <= 0) return;
  std::vector<float> tmp(v.size());
  auto pass = [&](bool horizontal) {
    // The horizontal pass runs along h rows of w samples and the vertical pass along w columns of
    // h samples; idx maps position k on line l to the flat index.
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
      auto idx = [&](int k) {
        return horizontal ? static_cast<std::size_t>(l) * w + k
                          : static_cast<std::size_t>(k) * w + l;
      };
      float sum = 0;
      // Seeds the window around k = 0. Positions off the line count as zero while the divisor
      // stays 2*radius+1, so values fade toward the borders.
      for (int k = -radius; k <= radius; ++k)
        if (k >= 0 && k < n) sum += v[idx(k)];
      for (int k = 0; k < n; ++k) {
        tmp[idx(k)] = sum / static_cast<float>(2 * radius + 1);
        // Slides the window: after k is written, sample k-radius leaves and k+radius+1 enters, so
        // each line costs O(n) whatever the radius.
        const int out = k - radius, in = k + radius + 1;
        if (out >= 0) sum -= v[idx(out)];
        if (in < n) sum += v[idx(in)];
      }
    }
    // Every element of tmp was written during the pass, so after the swap v holds only new values.
    v.swap(tmp);
  };
  for (int i = 0; i < 3; ++i) {
    pass(true);
    pass(false);
  }
}

void Mask::Dilate(int radius) {
  std::vector<float> out(v.size(), 0.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float m = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
          if (dx * dx + dy * dy <= radius * radius) m = std::max(m, At(x + dx, y + dy));
      out[static_cast<std::size_t>(y) * w + x] = m;
    }
  v.swap(out);
}

bool Inside(const std::vector<Pt>& poly, float x, float y) {
  bool in = false;
  // Even-odd ray cast: each edge crossed by the horizontal line through y to the right of x flips
  // the result. j trails i, so the first edge closes the polygon from the last vertex. The
  // half-open test skips horizontal edges, so the division never meets b.y == a.y.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Pt a = poly[i], b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

float EdgeDistance(const std::vector<Pt>& poly, float x, float y) {
  float best = 1e9f;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Pt a = poly[j], b = poly[i];
    const float ex = b.x - a.x, ey = b.y - a.y;
    // t projects the point onto the edge and is clamped to 0..1, so a point past an end measures
    // to that end vertex.
    const float t = Clamp01(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey));
    const float dx = x - (a.x + ex * t), dy = y - (a.y + ey * t);
    // The smallest distance to any edge; it is unsigned, the same inside and outside.
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

}  // namespace art
