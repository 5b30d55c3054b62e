#pragma once
// A 640x480 surface for the text-drawing tests, with pixel read-back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "gfx/pixmap.h"

namespace font_test {

inline bool OpenScreen() {
  // Other tests of the program may leave another surface current, or none.
  if (TDraw2DGraphics::Current() && GraphicsWidth() == 640 && GraphicsHeight() == 480) return true;
  return OpenGraphics(640, 480, 0, 0, GFX_BACKBUFFER) != nullptr;
}

// Black frame, white mask-blended drawing, identity transform, built-in font.
inline void ResetScreen() {
  SetClsColor(0, 0, 0);
  Cls();
  SetBlend(BLEND_MASK);
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetTransform(0, 1, 1);
  SetDrawOrigin(0, 0);
  SetDrawHandle(0, 0);
  SetDrawFont(nullptr);
}

inline std::shared_ptr<TPixmap> Grab() {
  return GrabPixmap(0, 0, 640, 480);
}

// 0xRRGGBB of a grabbed pixel.
inline uint32_t Rgb(const TPixmap& frame, int x, int y) {
  return frame.ReadPixel(x, y) & 0xFFFFFFu;
}

// Bounding box of the pixels that are not black; empty (w 0) when none.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
};
inline Box Ink(const TPixmap& frame) {
  Box box{frame.width, frame.height, 0, 0};
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (Rgb(frame, x, y) != 0) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1);
        box.y1 = std::max(box.y1, y + 1);
      }
  if (box.x1 == 0) return {};
  return box;
}

}  // namespace font_test

#define REQUIRE_FONT_SCREEN()                                      \
  do {                                                             \
    if (!font_test::OpenScreen()) GTEST_SKIP() << "no GL surface"; \
    font_test::ResetScreen();                                      \
  } while (0)
