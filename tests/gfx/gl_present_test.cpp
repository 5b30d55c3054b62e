/*
 * Checks how the GL 2D driver presents a 640x480 surface into a larger drawable, with a window
 * scale, full screen with smooth scaling, and full screen by default with a whole factor. It also
 * checks that the swap interval is sent only when it changes. Record reaches the current GL
 * context record for its drawable size, scale, offsets and framebuffer, and At decodes one ARGB
 * pixel of a captured present. ScaledSurfaceTest puts the window scale back to 1 and closes the
 * primary graphics after each test, because each test opens its own surface.
 */
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/gl/gl_graphics_driver.h"
#include "gl_surface.h"

namespace {

// The drawing context's record, to see how the surface is presented.
const TGLContextRecord& Record() {
  auto draw = TDraw2DGraphics::Current();
  // Assumes the current graphics is GL. The reference stays valid only while that graphics is
  // open.
  return *std::dynamic_pointer_cast<TGLGraphics>(draw->_graphics)->_context;
}

Rgb At(const std::shared_ptr<TPixmap>& p, int x, int y) {
  // ARGB unpacking: 0xFFC86432 gives (200, 100, 50).
  const uint32_t argb = p->ReadPixel(x, y);
  return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
          static_cast<int>(argb & 255)};
}

class ScaledSurfaceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetGraphicsWindowScale(1);
    CloseGraphics(PrimaryGraphics());
  }
};

}  // namespace

TEST_F(ScaledSurfaceTest, WindowScaleKeepsSurfaceCoordinatesAndPresentsEnlarged) {
  SetGraphicsDriver(GLDraw2DDriver(), GFX_BACKBUFFER);
  // The scale is set before OpenGraphics, which is when the drawable size is chosen.
  SetGraphicsWindowScale(2);
  ASSERT_TRUE(OpenGraphics(640, 480, 0, 0)) << GraphicsError();
  const TGLContextRecord& rec = Record();
  EXPECT_EQ(GraphicsWidth(), 640);
  EXPECT_EQ(rec.drawable_w, 1280);
  EXPECT_EQ(rec.drawable_h, 960);
  EXPECT_EQ(rec.scale, 2.0f);
  // A non-zero framebuffer means the surface is drawn offscreen at 640x480 and enlarged only when
  // presented.
  EXPECT_NE(rec.fbo, 0u);

  // Drawing state semantics are those of a 640x480 surface.
  SetDrawViewport(100, 100, 20, 10);
  SetClsColor(0, 0, 255);
  Cls();
  SetDrawViewport(0, 0, 640, 480);
  SetBlend(BLEND_SOLID);
  SetColor(255, 0, 0);
  DrawRect(10, 10, 5, 5);
  EXPECT_EQ(PixelAt(10, 10), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(100, 100), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(99, 100), (Rgb{0, 0, 0}));

  auto shown = Present();
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->width, 1280);
  // Surface pixels map to 2x2 blocks. The rect at 10..14 covers shown 20..29, and the viewport
  // ending at 119, 109 ends at shown 239, 219.
  EXPECT_EQ(At(shown, 20, 20), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(shown, 29, 29), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(shown, 30, 30), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(shown, 200, 200), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(shown, 239, 219), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(shown, 240, 219), (Rgb{0, 0, 0}));
  // The surface is still there to draw on, with its state intact.
  DrawRect(0, 0, 2, 2);
  EXPECT_EQ(PixelAt(1, 1), (Rgb{255, 0, 0}));
}

TEST_F(ScaledSurfaceTest, FullScreenFillsTheDisplayWithAspectKept) {
  SetGraphicsDriver(GLDraw2DDriver(), GFX_BACKBUFFER);
  // Smooth scaling is read at open time, so it is switched off again right after.
  SetGraphicsSmoothScaling(true);
  const bool opened = OpenGraphics(640, 480, 32, 0) != nullptr;
  SetGraphicsSmoothScaling(false);
  ASSERT_TRUE(opened) << GraphicsError();
  const TGLContextRecord& rec = Record();
  EXPECT_EQ(GraphicsWidth(), 640);
  EXPECT_EQ(GraphicsHeight(), 480);
  ASSERT_GT(rec.drawable_w, 0);
  // Fit scale is the smaller ratio. On 1920x1080 that is min(3, 2.25) = 2.25, which leaves (1920 -
  // 1440) / 2 = 240 on each side.
  const float scale = std::min(rec.drawable_w / 640.0f, rec.drawable_h / 480.0f);
  EXPECT_EQ(rec.scale, scale);
  // Centred: bars share the leftover equally.
  EXPECT_NEAR(rec.offset_x * 2 + 640 * scale, rec.drawable_w, 1.0);
  EXPECT_NEAR(rec.offset_y * 2 + 480 * scale, rec.drawable_h, 1.0);

  SetClsColor(255, 255, 255);
  Cls();
  auto shown = Present();
  ASSERT_TRUE(shown);
  const int cx = rec.drawable_w / 2, cy = rec.drawable_h / 2;
  EXPECT_EQ(At(shown, cx, cy), (Rgb{255, 255, 255}));
  // A bar exists only on an axis with space left over.
  if (rec.offset_x > 0) {
    EXPECT_EQ(At(shown, 0, cy), (Rgb{0, 0, 0})) << "bar";
  }
  if (rec.offset_y > 0) {
    EXPECT_EQ(At(shown, cx, 0), (Rgb{0, 0, 0})) << "bar";
  }
}

TEST_F(ScaledSurfaceTest, FullScreenByDefaultEnlargesByAWholeFactorWithSharpPixels) {
  SetGraphicsDriver(GLDraw2DDriver(), GFX_BACKBUFFER);
  ASSERT_TRUE(OpenGraphics(640, 480, 32, 0)) << GraphicsError();
  const TGLContextRecord& rec = Record();
  ASSERT_GT(rec.drawable_w, 0);
  // By default the scale is whole. On 1920x1080, fit 2.25 gives factor 2, offsets (1920 - 1280) /
  // 2 = 320 and (1080 - 960) / 2 = 60.
  const int factor = static_cast<int>(rec.scale);
  const float fit = std::min(rec.drawable_w / 640.0f, rec.drawable_h / 480.0f);
  if (fit < 1.0f) GTEST_SKIP() << "the display is smaller than the surface";
  EXPECT_EQ(rec.scale, static_cast<float>(factor));
  EXPECT_LE(factor, fit);
  EXPECT_GT(factor + 1, fit) << "the largest whole factor that fits";
  EXPECT_EQ(rec.offset_x, (rec.drawable_w - 640 * factor) / 2);
  EXPECT_EQ(rec.offset_y, (rec.drawable_h - 480 * factor) / 2);

  // One-pixel stripes come out as whole blocks of their own colour: nothing
  // is blended between neighbours.
  SetBlend(BLEND_SOLID);
  SetClsColor(0, 0, 255);
  Cls();
  SetColor(255, 255, 0);
  // Yellow fills the even columns, and the odd ones keep the blue ground.
  for (int x = 0; x < 640; x += 2) DrawRect(static_cast<float>(x), 0, 1, 480);
  auto shown = Present();
  ASSERT_TRUE(shown);
  for (const int sx : {0, 1, 2, 319, 320, 638, 639}) {
    const Rgb want = sx % 2 == 0 ? Rgb{255, 255, 0} : Rgb{0, 0, 255};
    for (int i = 0; i < factor; ++i) {
      // Surface column sx covers shown pixels offset_x + sx * factor up to that plus factor - 1.
      // Each must be exactly its column's colour.
      const int x = rec.offset_x + sx * factor + i;
      ASSERT_EQ(At(shown, x, rec.offset_y + 240 * factor), want) << "surface column " << sx;
    }
  }
  if (rec.offset_x > 0) {
    EXPECT_EQ(At(shown, rec.offset_x - 1, rec.drawable_h / 2), (Rgb{0, 0, 0})) << "bar";
  }
}

TEST_F(GLSurfaceTest, SwapIntervalIsSetOnlyWhenThePresentWantsAnother) {
  // If SDL cannot set the interval here, the rest cannot be observed.
  if (SDL_GL_SetSwapInterval(0) != 0) GTEST_SKIP() << "no swap-interval extension here";
  Flip(0);
  Flip(1);
  EXPECT_EQ(LastPresentSwapInterval(), 1);
  ASSERT_EQ(SDL_GL_GetSwapInterval(), 1);
  // Changed directly through SDL, without the driver.
  SDL_GL_SetSwapInterval(0);  // behind the driver's back
  Flip(1);
  // The driver last sent 1 and the wish is still 1, so it sends nothing and SDL keeps 0.
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 0) << "an unchanged wish is not re-sent";
  Flip(0);
  Flip(1);
  // Only a change of wish, from 0 back to 1, is sent again.
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
  Flip(0);
  EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
}
