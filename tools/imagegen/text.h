#pragma once
// Lettering through FreeType, rendered straight into a canvas-resolution mask.

#include <memory>
#include <string>

#include "tools/imagegen/canvas.h"

namespace art {

class Typeface {
 public:
  explicit Typeface(const std::string& path);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  bool ok() const { return face_ != nullptr; }

  struct Style {
    float size = 24;     // em size in final pixels
    float stretch = 1;   // horizontal scale
    float slant = 0;     // x shift per unit of height (italic)
    float tracking = 0;  // extra advance per letter, final pixels
  };
  // Advance width of the text, final pixels.
  float Measure(const std::string& text, const Style& style) const;
  // Cap height (height of 'H'), final pixels.
  float CapHeight(const Style& style) const;
  // Adds coverage of the text with its pen starting at (x, baseline).
  void Draw(Mask& mask, int ss, const std::string& text, const Style& style, float x,
            float baseline) const;

 private:
  void Prepare(const Style& style, int ss) const;
  struct Lib;
  std::unique_ptr<Lib> lib_;
  void* face_ = nullptr;
};

}  // namespace art
