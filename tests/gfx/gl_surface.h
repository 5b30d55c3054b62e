#pragma once
// A real 640x480 OpenGL surface (offscreen or Xvfb) for the GL tests, and
// pixel reads from it.

#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/draw2d.h"
#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/gl/gl_draw2d_driver.h"
#include "gfx/graphics.h"
#include "gfx/pixmap.h"

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb PixelAt(int x, int y) {
  auto p = GrabPixmap(x, y, 1, 1);
  const uint32_t argb = p->ReadPixel(0, 0);
  return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
          static_cast<int>(argb & 255)};
}

// The picture one present hands to the window system.
inline std::shared_ptr<TPixmap> Present() {
  CapturePresents(true);
  Flip(0);
  auto picture = LastPresentCapture();
  CapturePresents(false);
  return picture;
}

// Opens the GL surface once per process (windowed, no pacing) and puts the
// drawing state back to its defaults before each test.
class GLSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto primary = PrimaryGraphics();
    if (!primary || primary->Driver() != GLDraw2DDriver() || GraphicsWidth() != 640) {
      SetGraphicsDriver(GLDraw2DDriver(), GFX_BACKBUFFER);
      ASSERT_TRUE(OpenGraphics(640, 480, 0, 0)) << GraphicsError();
    }
    SetDrawViewport(0, 0, 640, 480);
    SetTransform(0, 1, 1);
    SetDrawOrigin(0, 0);
    SetDrawHandle(0, 0);
    SetBlend(BLEND_SOLID);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetClsColor(0, 0, 0);
    Cls();
  }
};
