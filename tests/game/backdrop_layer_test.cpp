// The backdrop is drawn once per glasses mode and dim level and then copied
// back, and so is the menu's picture over it: every frame must come out
// exactly as if it had been drawn in full, and the drawing state after it
// must be the same too.
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "game/shell/assets.h"
#include "game/shell/backdrop.h"
#include "game/shell/globals.h"
#include "game/shell/hud.h"
#include "game/shell/menu.h"
#include "game/shell/star.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/layer.h"
#include "gfx/pixmap.h"
#include "platform/input.h"
#include "platform/random.h"
#include "stereo_screen.h"

namespace {

// What the backdrop leaves behind for the rest of the frame.
struct DrawingState {
  int blend = 0, r = 0, g = 0, b = 0, cls_r = 0, cls_g = 0, cls_b = 0;
  float alpha = 0, rotation = 0, scale_x = 0, scale_y = 0, txt_xs = 0, txt_ys = 0;
  float ix = 0, iy = 0, jx = 0, jy = 0;
  bool operator==(const DrawingState&) const = default;
};

DrawingState CurrentState() {
  DrawingState s;
  s.blend = GetBlend();
  GetColor(s.r, s.g, s.b);
  GetClsColor(s.cls_r, s.cls_g, s.cls_b);
  s.alpha = GetAlpha();
  s.rotation = GetDrawRotation();
  GetDrawScale(s.scale_x, s.scale_y);
  s.txt_xs = stereo.txt_xs;
  s.txt_ys = stereo.txt_ys;
  const TTransform2D& t = CollisionTransform();
  std::tie(s.ix, s.iy, s.jx, s.jy) = std::tie(t.ix, t.iy, t.jx, t.jy);
  return s;
}

struct Frame {
  std::shared_ptr<TPixmap> pixels;
  DrawingState state;
};

std::string Hex(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", argb);
  return text;
}

::testing::AssertionResult SamePixels(const TPixmap& a, const TPixmap& b) {
  if (a.width != b.width || a.height != b.height) return ::testing::AssertionFailure() << "size";
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(a.PixelPtr(0, y), b.PixelPtr(0, y), static_cast<size_t>(a.width) * 4) == 0)
      continue;
    for (int x = 0; x < a.width; ++x)
      if (a.ReadPixel(x, y) != b.ReadPixel(x, y))
        return ::testing::AssertionFailure()
               << "first difference at " << x << "," << y << ": " << Hex(a.ReadPixel(x, y))
               << " vs " << Hex(b.ReadPixel(x, y));
  }
  return ::testing::AssertionSuccess();
}

class BackdropLayer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { stereo_test::OpenScreenWithGamePictures(); }

  void SetUp() override {
    REQUIRE_SCREEN();
    if (!stereo_test::GamePicturesLoaded()) GTEST_SKIP() << "the game's pictures are not linked in";
    reset_globals();
    saved_stereo_ = stereo;
    star_list.Clear();
    SeedRandom(77);
    star_tag::create_all();
    GameState = kStateMenu;
    DropCachedLayers();
  }
  void TearDown() override {
    SetLayersEnabled(true);
    DropCachedLayers();
    star_list.Clear();
    stereo = saved_stereo_;
    SetDrawFont(nullptr);
    reset_globals();
  }

  static void UseGlasses(int mode) {
    glasses_mode = mode;
    apply_glasses(stereo, mode);
  }

  // Every kind of primitive, some blending with what is under them, some on
  // rows the scan lines take, so the scan lines kept in a picture and drawn
  // again only where something was drawn after it show any pixel missed.
  static void DrawOverTheBackdrop() {
    DrawImageFrame(img_ship, 300, 300);
    DrawRect(20, 200, 30, 30);
    SetBlend(BLEND_ALPHA);
    SetAlpha(0.5f);
    DrawRect(600, 101, 50, 7);
    DrawOval(400, 380, 31, 21);
    SetAlpha(1);
    SetBlend(BLEND_SOLID);
    DrawLine(100, 400, 200, 433);
    Plot(500, 99);
    SetBlend(BLEND_LIGHT);
    DrawLine(90, 20, 95, 470);
  }

  // One frame the way the main loop draws it: backdrop, then things that
  // draw with whatever state the backdrop left. The surface is filled with
  // a loud colour first, so a copy that misses a pixel shows.
  static Frame DrawFrame(int dim) {
    stereo_test::ResetScreen();
    SetClsColor(255, 0, 255);
    Cls();
    SetDrawFont(game_font);
    draw_backdrop(dim, 5);
    Frame frame;
    frame.state = CurrentState();
    DrawOverTheBackdrop();
    draw_hud();
    draw_scanlines(5);
    draw_title();
    frame.pixels = stereo_test::GrabScreen();
    return frame;
  }

  // Drawn in full with no layers at all, the way each frame once was.
  template <class Draw>
  static Frame DrawnInFull(Draw draw) {
    SetLayersEnabled(false);
    const Frame frame = draw();
    SetLayersEnabled(true);
    return frame;
  }

  // The frame that keeps the layer, then one from the layer, against the
  // frame drawn in full.
  static void ExpectCachedFrameMatches(int dim, const std::string& what) {
    SCOPED_TRACE(what);
    const Frame full = DrawnInFull([dim] { return DrawFrame(dim); });
    DropCachedLayers();
    const Frame drawn = DrawFrame(dim);
    ASSERT_EQ(CachedLayerCount(), 1);
    const Frame copied = DrawFrame(dim);
    EXPECT_EQ(CachedLayerCount(), 1) << "the second frame did not find the layer";
    EXPECT_TRUE(SamePixels(*full.pixels, *drawn.pixels)) << "the frame that keeps the layer";
    EXPECT_TRUE(SamePixels(*full.pixels, *copied.pixels)) << "the frame from the layer";
    EXPECT_TRUE(full.state == drawn.state);
    EXPECT_TRUE(full.state == copied.state);
  }

  korveldraw_tag saved_stereo_;
};

TEST_F(BackdropLayer, EveryGlassesModeAndDimLevelMatchesTheFullDrawing) {
  const char* names[] = {"Off", "M\\G", "R\\G", "R\\C", "R\\B"};
  for (const int mode : {0, 1, 2, 3, 4}) {
    UseGlasses(mode);
    for (const int dim : {0, 1})
      ExpectCachedFrameMatches(dim, std::string(names[mode]) + " dim " + std::to_string(dim));
  }
}

TEST_F(BackdropLayer, GlassesChangeDropsTheLayersAndDrawsTheNewMode) {
  UseGlasses(1);
  DrawFrame(0);
  DrawFrame(1);
  ASSERT_EQ(CachedLayerCount(), 2);

  UseGlasses(3);
  const Frame after_change = DrawFrame(0);
  EXPECT_EQ(CachedLayerCount(), 1);
  DropCachedLayers();
  const Frame fresh = DrawFrame(0);
  EXPECT_TRUE(SamePixels(*fresh.pixels, *after_change.pixels));
  ExpectCachedFrameMatches(0, "R\\C after the change");

  // And back: the first mode is drawn anew, not taken from a stale layer.
  UseGlasses(1);
  const Frame back = DrawFrame(1);
  DropCachedLayers();
  EXPECT_TRUE(SamePixels(*DrawFrame(1).pixels, *back.pixels));
}

TEST_F(BackdropLayer, ANewStarFieldIsDrawnNotTakenFromTheLayer) {
  UseGlasses(2);
  const Frame first = DrawFrame(0);
  star_list.Clear();
  SeedRandom(78);
  star_tag::create_all();
  const Frame moved = DrawFrame(0);
  EXPECT_FALSE(SamePixels(*first.pixels, *moved.pixels));
  ExpectCachedFrameMatches(0, "second star field");
}

TEST_F(BackdropLayer, ReopenedGraphicsDropTheLayersAndMatchAgain) {
  UseGlasses(4);
  DrawFrame(0);
  ASSERT_EQ(CachedLayerCount(), 1);

  // Reopened at twice the size: drawing now goes through the scaling target.
  CloseGraphics(PrimaryGraphics());
  SetGraphicsWindowScale(2);
  const bool reopened = OpenGraphics(640, 480, 0, 0, GFX_BACKBUFFER) != nullptr;
  SetGraphicsWindowScale(1);
  ASSERT_TRUE(reopened) << GraphicsError();
  EXPECT_EQ(CachedLayerCount(), 0);
  for (const int dim : {0, 1}) ExpectCachedFrameMatches(dim, "R\\B on the reopened surface");
  UseGlasses(0);
  ExpectCachedFrameMatches(1, "Off on the reopened surface");

  CloseGraphics(PrimaryGraphics());
  ASSERT_TRUE(stereo_test::OpenScreen());
  EXPECT_EQ(CachedLayerCount(), 0);
  ExpectCachedFrameMatches(0, "Off after reopening at 1:1");
}

// A surface drawn into a framebuffer of our own (a scaled window) keeps its
// pixels from one frame to the next: the backdrop is put back only where the
// last frame drew over it.
TEST_F(BackdropLayer, OnAScaledSurfaceOnlyWhatWasDrawnOverIsPutBack) {
  CloseGraphics(PrimaryGraphics());
  SetGraphicsWindowScale(2);
  const bool reopened = OpenGraphics(640, 480, 0, 0, GFX_BACKBUFFER) != nullptr;
  SetGraphicsWindowScale(1);
  ASSERT_TRUE(reopened) << GraphicsError();
  UseGlasses(0);
  SetDrawFont(game_font);
  // Frames as the main loop draws them, with no clear between them and
  // things moving about.
  const auto overlays = [](int i) {
    DrawImageFrame(img_ship, static_cast<float>(100 + 90 * i), static_cast<float>(200 + 30 * i));
    SetBlend(BLEND_ALPHA);
    SetAlpha(0.5f);
    DrawRect(static_cast<float>(50 * i), static_cast<float>(400 - 40 * i), 60, 20);
    SetAlpha(1);
    draw_hud();
    draw_scanlines(5);
    draw_title();
  };
  const auto frame = [&overlays](int i) {
    draw_backdrop(0, 5);
    overlays(i);
    auto pixels = stereo_test::GrabScreen();
    Flip(0);
    return pixels;
  };
  constexpr int kFrames = 4;
  std::vector<std::shared_ptr<TPixmap>> full;
  SetLayersEnabled(false);
  for (int i = 0; i < kFrames; ++i) full.push_back(frame(i));
  SetLayersEnabled(true);
  DropCachedLayers();
  for (int i = 0; i < kFrames; ++i) EXPECT_TRUE(SamePixels(*full[i], *frame(i))) << "frame " << i;

  // The copy covers what the last frame drew over, not the whole surface.
  std::vector<GLfloat> fed(16384);
  glFeedbackBuffer(static_cast<GLsizei>(fed.size()), GL_2D, fed.data());
  glRenderMode(GL_FEEDBACK);
  draw_backdrop(0, 5);
  const int n = glRenderMode(GL_RENDER);
  ASSERT_GT(n, 0);
  double area = 0;
  for (int i = 0; i < n;) {
    ASSERT_EQ(fed[i++], GL_POLYGON_TOKEN);
    const int corners = static_cast<int>(fed[i++]);
    for (int k = 1; k + 1 < corners; ++k) {
      const GLfloat* a = &fed[i];
      const GLfloat* b = &fed[i + 2 * k];
      const GLfloat* c = &fed[i + 2 * k + 2];
      area += std::abs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
    }
    i += 2 * corners;
  }
  EXPECT_GT(area, 0);
  EXPECT_LT(area, 640.0 * 480.0 / 2);
  overlays(kFrames);

  CloseGraphics(PrimaryGraphics());
  ASSERT_TRUE(stereo_test::OpenScreen());
}

// The menu keeps the backdrop with its title, caption and rows as one layer.
class MenuLayer : public BackdropLayer {
 protected:
  // One menu frame with the pointer at height `pointer_y`, drawn as the main
  // loop would; the pointer itself is left out, it is never kept.
  static Frame DrawMenuFrame(int pointer_y) {
    stereo_test::ResetScreen();
    SetClsColor(255, 0, 255);
    Cls();
    SetDrawFont(game_font);
    MoveMouse(310, pointer_y);
    draw_menu_picture(menu_selection());
    Frame frame;
    frame.state = CurrentState();
    DrawImageFrame(img_pointer, 310, static_cast<float>(pointer_y));
    draw_hud();
    draw_scanlines(5);
    draw_title();
    frame.pixels = stereo_test::GrabScreen();
    return frame;
  }

  static void ExpectKeptMenuMatches(int pointer_y, const std::string& what) {
    SCOPED_TRACE(what);
    const Frame full = DrawnInFull([pointer_y] { return DrawMenuFrame(pointer_y); });
    DropCachedLayers();
    const Frame drawn = DrawMenuFrame(pointer_y);
    const int kept = CachedLayerCount();
    ASSERT_GE(kept, 1);
    const Frame copied = DrawMenuFrame(pointer_y);
    EXPECT_EQ(CachedLayerCount(), kept) << "the second frame did not find the layer";
    EXPECT_TRUE(SamePixels(*full.pixels, *drawn.pixels)) << "the frame that keeps the layer";
    EXPECT_TRUE(SamePixels(*full.pixels, *copied.pixels)) << "the frame from the layer";
    EXPECT_TRUE(full.state == drawn.state);
    EXPECT_TRUE(full.state == copied.state);
  }
};

TEST_F(MenuLayer, EveryRowLitInEveryGlassesModeMatchesTheFullDrawing) {
  // Rows 0-4 under the pointer, then the pointer above them all.
  const int heights[] = {215, 255, 295, 335, 375, 100};
  for (const int mode : {0, 1, 2, 3, 4}) {
    UseGlasses(mode);
    for (const int y : heights)
      ExpectKeptMenuMatches(
          y, "glasses " + std::to_string(mode) + ", pointer at " + std::to_string(y));
  }
}

TEST_F(MenuLayer, WhatTheMenuShowsIsDrawnAnewWhenItChanges) {
  UseGlasses(0);
  DrawMenuFrame(255);
  Frame before = DrawMenuFrame(255);  // from the layer
  struct Change {
    const char* what;
    void (*apply)();
    int pointer_y;
  };
  const Change changes[] = {
      {"sound level", [] { sound_level = 3; }, 255},
      {"music level", [] { music_level = 7; }, 255},
      {"paused game", [] { game_paused = 1; }, 255},
      {"another row lit", [] {}, 335},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    const Frame after = DrawMenuFrame(change.pointer_y);
    EXPECT_FALSE(SamePixels(*before.pixels, *after.pixels)) << "the old picture was put back";
    DropCachedLayers();
    EXPECT_TRUE(SamePixels(*DrawMenuFrame(change.pointer_y).pixels, *after.pixels));
    before = after;
  }
}

TEST_F(MenuLayer, TheDimmedBackdropOfAGameOverLeavesTheMenuLayerKept) {
  UseGlasses(2);
  DrawMenuFrame(255);
  DrawFrame(1);
  DrawFrame(0);
  ASSERT_EQ(CachedLayerCount(), 3);
  const Frame kept = DrawMenuFrame(255);
  EXPECT_EQ(CachedLayerCount(), 3);
  DropCachedLayers();
  EXPECT_TRUE(SamePixels(*DrawMenuFrame(255).pixels, *kept.pixels));
}

}  // namespace
