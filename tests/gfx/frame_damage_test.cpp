// Damage frames: a frame repaints and presents only the cells where it
// differs from the last one, and must come out as the frame drawn whole;
// whatever the comparison cannot vouch for is repainted whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/image.h"
#include "gl_surface.h"

namespace {

std::shared_ptr<TImage> Picture() {
  static const auto image = [] {
    auto pixmap = TPixmap::Create(37, 29, PIX_RGBA8888, 4);
    for (int y = 0; y < 29; ++y)
      for (int x = 0; x < 37; ++x)
        pixmap->WritePixel(
            x, y,
            (x * 7 + y * 3) % 5 == 0 ? 0x20FFFFFFu : 0xFF000000u | x * 6 << 16 | y * 8 << 8 | 0x60);
    return TImage::Load(pixmap, IMAGE_MASKED | IMAGE_FILTERED, 0, 0, 0);
  }();
  return image;
}

// A frame with a bit of everything: a clear, a filtered picture over the
// whole surface and some turned ones, one reaching past the edge, shapes,
// blended lines, text and scan lines. `step` moves a few of them.
void DrawScene(int step, const std::string& text = "Score 1200") {
  SetDrawViewport(0, 0, 640, 480);
  SetClsColor(10, 10, 20);
  Cls();
  SetTransform(0, 1, 1);
  SetBlend(BLEND_LIGHT);
  SetColor(200, 180, 255);
  SetAlpha(0.8f);
  SetDrawScale(640.0f / 37, 480.0f / 29);
  DrawImageFrame(Picture(), 0, 0);
  SetAlpha(1);
  SetBlend(BLEND_MASK);
  SetColor(250, 250, 250);
  for (int i = 0; i < 6; ++i) {
    SetTransform(17.0f * i + 3.0f * step, 1.3f, 1.3f);
    DrawImageFrame(Picture(), 60.0f + 95.0f * i + 0.37f * step, 100.0f + 11.0f * i);
  }
  SetTransform(31, 1.5f, 1.5f);
  DrawImageFrame(Picture(), 625.5f, -8.25f);  // past the edge
  SetTransform(0, 1, 1);
  SetBlend(BLEND_SOLID);
  SetColor(200, 40, 40);
  DrawRect(300.0f + 2.0f * step, 300, 20, 12);
  DrawOval(100, 350, 31, 17);
  SetBlend(BLEND_ALPHA);
  SetAlpha(0.5f);
  SetColor(40, 200, 90);
  DrawLine(10, 470, 630.0f - 5.0f * step, 250);
  SetAlpha(1);
  SetBlend(BLEND_ALPHA);
  SetColor(250, 250, 60);
  SetDrawScale(1.2f, 1.2f);
  DrawString(text, 20.5f, 20.25f);
  SetDrawScale(1, 1);
  SetBlend(BLEND_SOLID);
  SetColor(5, 5, 5);
  for (int y = 1; y < 480; y += 2) DrawLine(0, static_cast<float>(y), 639, static_cast<float>(y));
  SetBlend(BLEND_MASK);
}

bool SamePicture(const TPixmap& a, const TPixmap& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.ReadPixel(x, y) != b.ReadPixel(x, y)) return false;
  return true;
}

class DamageFramesTest : public GLSurfaceTest {
 protected:
  void SetUp() override {
    GLSurfaceTest::SetUp();
    if (HasFatalFailure()) return;
    Flip(0);
    if (!LastFrameRepaint().damage) GTEST_SKIP() << "full frames on this renderer";
  }
};

}  // namespace

// Each frame as presented against the same frame repainted whole: pictures
// moving and turning, text whose glyphs are new to the atlas, a picture past
// the surface's edge, a viewport.
TEST_F(DamageFramesTest, EveryFrameIsTheFrameRepaintedWhole) {
  const std::vector<std::string> texts = {"Score 1200", "Score 1200", "Score 1250",
                                          "Lives xyz!", "Qj#&%@",     "Qj#&%@"};
  DrawScene(0);
  Flip(0);
  for (int step = 1; step < static_cast<int>(texts.size()); ++step) {
    SCOPED_TRACE(step);
    // The same frame is drawn twice: once as damage, once repainted whole.
    const auto draw_step = [&] {
      DrawScene(step, texts[static_cast<std::size_t>(step)]);
      if (step == 4) {
        SetDrawViewport(200, 150, 90, 40);
        SetColor(0, 90, 200);
        DrawRect(180, 140, 200, 100);
        SetDrawViewport(0, 0, 640, 480);
      }
    };
    draw_step();
    const auto damage = Present();
    const TFrameRepaint repaint = LastFrameRepaint();
    EXPECT_FALSE(repaint.whole);
    EXPECT_LT(repaint.area, repaint.surface);
    RepaintWholeFrame();
    draw_step();
    const auto whole = Present();
    ASSERT_TRUE(LastFrameRepaint().whole);
    EXPECT_TRUE(SamePicture(*damage, *whole));
  }
}

// What the comparison cannot vouch for repaints everything, and the frame
// after it only what changed again.
TEST_F(DamageFramesTest, WhatCannotBeVouchedForRepaintsTheWholeFrame) {
  const auto window_event = [](Uint8 which) {
    return [which] {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
      e.window.event = which;
      SDL_PushEvent(&e);
      SDL_FlushEvent(SDL_WINDOWEVENT);
    };
  };
  const struct {
    const char* what;
    std::function<void()> during_frame;
    const char* reason;
  } cases[] = {
      {"a pixel read-back", [] { GrabPixmap(10, 10, 1, 1); }, "read-back"},
      {"a texture changed behind the drawing", [] { RepaintWholeFrame(); }, "asked"},
      {"the window exposed", window_event(SDL_WINDOWEVENT_EXPOSED), "window"},
      {"the window restored", window_event(SDL_WINDOWEVENT_RESTORED), "window"},
      {"the window resized", window_event(SDL_WINDOWEVENT_SIZE_CHANGED), "window"},
      {"the focus moved", window_event(SDL_WINDOWEVENT_FOCUS_LOST), "window"},
      {"the graphics reopened", [] { ASSERT_TRUE(OpenGraphics(640, 480, 0, 0)); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrawScene(0);
    Flip(0);
    DrawScene(0);
    Flip(0);
    ASSERT_EQ(LastFrameRepaint().area, 0) << "nothing changed";
    DrawScene(0);
    c.during_frame();
    Flip(0);
    const TFrameRepaint repaint = LastFrameRepaint();
    EXPECT_EQ(repaint.area, repaint.surface);
    if (c.reason) {
      EXPECT_STREQ(repaint.reason, c.reason);
    }
    // A reopened surface's first frame was an empty one.
    for (int i = 0; i < 2; ++i) {
      DrawScene(0);
      Flip(0);
    }
    EXPECT_EQ(LastFrameRepaint().area, 0) << "a frame after";
  }
}

// A small change repaints a small part.
TEST_F(DamageFramesTest, ASmallChangeRepaintsLittle) {
  DrawScene(0);
  Flip(0);
  DrawScene(0);
  SetColor(255, 255, 255);
  DrawRect(400, 400, 5, 5);
  Flip(0);
  const TFrameRepaint repaint = LastFrameRepaint();
  EXPECT_FALSE(repaint.whole);
  EXPECT_GT(repaint.area, 0);
  EXPECT_LE(repaint.area, 32 * 32);
}

// Damaged rectangles near each other are painted and copied as one: fewer
// passes over the draws, never a pixel painted twice, none left out.
TEST(DamageRects, NearbyOnesMergeAndNoneOverlap) {
  const auto covered = [](const std::vector<TGLRect>& rects, int x, int y) {
    int n = 0;
    for (const TGLRect& r : rects) n += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    return n;
  };
  std::vector<TGLRect> scattered;
  for (int i = 0; i < 65; ++i)
    scattered.push_back({i * 32 % 640, i / 20 * 32, i * 32 % 640 + 16, i / 20 * 32 + 16});
  const struct {
    const char* what;
    std::vector<TGLRect> in;
    int cost;
    std::vector<TGLRect> out;
  } cases[] = {
      {"nothing", {}, 2048, {}},
      {"one", {{16, 16, 48, 32}}, 2048, {{16, 16, 48, 32}}},
      {"two bands of one sprite", {{0, 0, 32, 16}, {0, 16, 48, 32}}, 2048, {{0, 0, 48, 32}}},
      {"far apart",
       {{0, 0, 16, 16}, {320, 240, 336, 256}},
       2048,
       {{0, 0, 16, 16}, {320, 240, 336, 256}}},
      {"a cell apart", {{0, 0, 32, 32}, {48, 0, 80, 32}}, 2048, {{0, 0, 80, 32}}},
      {"not worth a pass at no cost",
       {{0, 0, 32, 32}, {48, 0, 80, 32}},
       0,
       {{0, 0, 32, 32}, {48, 0, 80, 32}}},
      // The union of the first two reaches into the third: it is taken in.
      {"what the union overlaps",
       {{0, 0, 32, 16}, {0, 32, 32, 48}, {16, 16, 96, 32}},
       1024,
       {{0, 0, 96, 48}}},
      {"too many to weigh", scattered, 0, {{0, 0, 624, 112}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TGLRect> out = GLMergeNearbyRects(c.in, c.cost);
    EXPECT_EQ(out, c.out);
    for (int y = 0; y < 128; y += 4)
      for (int x = 0; x < 640; x += 4) {
        const int times = covered(out, x, y);
        ASSERT_EQ(times, covered(c.in, x, y) ? 1 : std::min(times, 1)) << x << "," << y;
      }
  }
}
