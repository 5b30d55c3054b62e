#pragma once
// Supersampled painting surface. Everything is painted at ss x ss samples per
// final pixel and boxed down at the end, which is what anti-aliases the edges
// against the black that the game treats as transparent.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator*(Rgb a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb Mix(Rgb a, Rgb b, float t) {
  return a * (1 - t) + b * t;
}
// 0-255 literal for readability of palettes.
inline Rgb Hex(int r, int g, int b) {
  return {r / 255.0f, g / 255.0f, b / 255.0f};
}

inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
inline float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// A colour with straight (not premultiplied) coverage.
struct Paint {
  Rgb c;
  float a = 0;
};

// Coverage at the canvas's sample resolution (text, glows).
struct Mask {
  int w = 0, h = 0;  // in samples
  std::vector<float> v;
  float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return v[static_cast<std::size_t>(y) * w + x];
  }
  void BoxBlur(int radius);  // three passes approximate a Gaussian
  void Dilate(int radius);   // round structuring element
};

class Canvas {
 public:
  Canvas(int width, int height, int ss);

  int width() const { return width_; }
  int height() const { return height_; }
  int ss() const { return ss_; }
  Mask EmptyMask() const;

  // fn(x, y, i): x, y in final-pixel units at the sample centre, i the sample
  // index (for masks). Returns a Paint composited "over" what is there.
  template <class F>
  void Over(F fn, float x0 = -1e9f, float y0 = -1e9f, float x1 = 1e9f, float y1 = 1e9f) {
    Each(x0, y0, x1, y1, [&](float x, float y, std::size_t i) {
      const Paint p = fn(x, y, i);
      const float a = Clamp01(p.a);
      if (a <= 0) return;
      Sample& s = px_[i];
      s.r = s.r * (1 - a) + p.c.r * a;
      s.g = s.g * (1 - a) + p.c.g * a;
      s.b = s.b * (1 - a) + p.c.b * a;
      s.a = s.a * (1 - a) + a;
    });
  }

  // fn returns light added on top (glows, glints); it also raises coverage.
  template <class F>
  void Add(F fn, float x0 = -1e9f, float y0 = -1e9f, float x1 = 1e9f, float y1 = 1e9f) {
    Each(x0, y0, x1, y1, [&](float x, float y, std::size_t i) {
      const Rgb l = fn(x, y, i);
      Sample& s = px_[i];
      s.r += l.r;
      s.g += l.g;
      s.b += l.b;
      s.a = std::min(1.0f, s.a + std::max({l.r, l.g, l.b}));
    });
  }

  // 8-bit RGB at the final size. Sprites get the masking rules: barely
  // covered pixels become pure black (transparent), covered ones never are.
  std::vector<std::uint8_t> Resolve(bool sprite) const;
  // 8-bit RGBA with straight alpha, for pictures that sit on any background.
  std::vector<std::uint8_t> ResolveRgba() const;

 private:
  struct Sample {
    float r = 0, g = 0, b = 0, a = 0;
  };
  // The sum of the ss x ss samples behind output pixel (x, y).
  Sample SumAt(int x, int y) const;
  template <class F>
  void Each(float x0, float y0, float x1, float y1, F fn) {
    // Clamp in float first: the default bounds overflow an int once scaled.
    auto lim = [](float v, int hi) {
      return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(hi)));
    };
    const int sx0 = lim(std::floor(x0 * ss_), width_ * ss_);
    const int sy0 = lim(std::floor(y0 * ss_), height_ * ss_);
    const int sx1 = lim(std::ceil(x1 * ss_), width_ * ss_);
    const int sy1 = lim(std::ceil(y1 * ss_), height_ * ss_);
    const float inv = 1.0f / static_cast<float>(ss_);
    for (int sy = sy0; sy < sy1; ++sy)
      for (int sx = sx0; sx < sx1; ++sx)
        fn((static_cast<float>(sx) + 0.5f) * inv, (static_cast<float>(sy) + 0.5f) * inv,
           static_cast<std::size_t>(sy) * static_cast<std::size_t>(width_ * ss_) +
               static_cast<std::size_t>(sx));
  }

  int width_, height_, ss_;
  std::vector<Sample> px_;
};

struct Picture {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // or RGBA when channels is 4
  int channels = 3;
};

// Polygon helpers in final-pixel units.
struct Pt {
  float x, y;
};
bool Inside(const std::vector<Pt>& poly, float x, float y);
float EdgeDistance(const std::vector<Pt>& poly, float x, float y);

}  // namespace art
