#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "gfx/image.h"
#include "gl_surface.h"

namespace {

// Vertices GL receives for one primitive drawn by `draw`, in window
// coordinates (y up), through feedback mode.
struct Fed {
  GLfloat token;
  std::vector<std::pair<float, float>> points;
};

template <class F>
std::vector<Fed> Feedback(F draw) {
  std::vector<GLfloat> buffer(8192);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  GLDraw2DDriver()->SendRecordedDraws();  // draws are recorded until painted
  const int n = glRenderMode(GL_RENDER);
  std::vector<Fed> out;
  for (int i = 0; i < n;) {
    Fed f{buffer[i++], {}};
    int count = 1;
    if (f.token == GL_POLYGON_TOKEN) count = static_cast<int>(buffer[i++]);
    if (f.token == GL_LINE_TOKEN || f.token == GL_LINE_RESET_TOKEN) count = 2;
    for (int k = 0; k < count; ++k, i += 2) f.points.push_back({buffer[i], buffer[i + 1]});
    out.push_back(f);
  }
  return out;
}

}  // namespace

TEST_F(GLSurfaceTest, ColoursAreClampedForGLButKeptAsSet) {
  SetColor(300, -5, 128);
  DrawRect(10, 10, 4, 4);
  EXPECT_EQ(PixelAt(11, 11), (Rgb{255, 0, 128}));
  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{300, -5, 128}));

  const struct {
    float alpha;
    int byte;
  } alphas[] = {{1.5f, 255}, {-0.2f, 0}, {0.5f, 127}, {NAN, 0}, {1.0f, 255}};
  for (const auto& a : alphas) {
    SetAlpha(a.alpha);
    EXPECT_EQ(GLColorBytes()[3], a.byte) << a.alpha;
  }
  SetAlpha(1.5f);
  EXPECT_EQ(GetAlpha(), 1.5f);
}

TEST_F(GLSurfaceTest, LightBlendAddsAndSaturates) {
  SetColor(100, 50, 200);
  DrawRect(0, 0, 20, 20);
  SetBlend(BLEND_LIGHT);
  SetColor(50, 60, 100);
  DrawRect(0, 0, 20, 20);
  EXPECT_EQ(PixelAt(5, 5), (Rgb{150, 110, 255}));

  // Half alpha adds half the colour.
  SetAlpha(0.5f);
  SetColor(100, 100, 100);
  DrawRect(30, 0, 10, 10);
  const Rgb half = PixelAt(35, 5);
  EXPECT_NEAR(half.r, 50, 1);
}

TEST_F(GLSurfaceTest, MaskBlendDropsAlphaBelowHalf) {
  SetBlend(BLEND_MASK);
  SetColor(255, 0, 0);
  SetAlpha(0.5f);  // byte 127 fails the >= 0.5 test
  DrawRect(0, 0, 10, 10);
  EXPECT_EQ(PixelAt(5, 5), (Rgb{0, 0, 0}));
  SetAlpha(0.51f);
  DrawRect(0, 0, 10, 10);
  EXPECT_EQ(PixelAt(5, 5), (Rgb{255, 0, 0}));
}

TEST_F(GLSurfaceTest, ShadeBlendMultiplies) {
  SetColor(200, 100, 50);
  DrawRect(0, 0, 10, 10);
  SetBlend(BLEND_SHADE);
  SetColor(128, 255, 0);
  DrawRect(0, 0, 10, 10);
  const Rgb c = PixelAt(5, 5);
  EXPECT_NEAR(c.r, 100, 1);
  EXPECT_EQ(c.g, 100);
  EXPECT_EQ(c.b, 0);
}

TEST_F(GLSurfaceTest, RepeatedBlendModeIsFilteredUntilContextReset) {
  const auto draw_masked = [] {
    SetBlend(BLEND_MASK);
    DrawRect(0, 0, 1, 1);
    GLDraw2DDriver()->SendRecordedDraws();
  };
  draw_masked();
  ASSERT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  glDisable(GL_ALPHA_TEST);  // behind the driver's back
  draw_masked();
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << "same mode must not be re-sent";
  GLDraw2DDriver()->ResetGLContext(CurrentGraphics());
  draw_masked();
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  TDraw2DGraphics::Current()->Validate();  // restore the projection state for later tests
}

TEST_F(GLSurfaceTest, RotatedScaledRectCoversTheTurnedArea) {
  SetTransform(90, 2, 1);
  DrawRect(100, 100, 10, 5);
  // Screen x 95..100, y 100..120.
  for (int y = 97; y < 124; ++y) {
    for (int x = 92; x < 103; ++x) {
      const bool inside = x >= 95 && x < 100 && y >= 100 && y < 120;
      ASSERT_EQ(PixelAt(x, y), inside ? (Rgb{255, 255, 255}) : (Rgb{0, 0, 0})) << x << "," << y;
    }
  }
}

TEST_F(GLSurfaceTest, HandleAndOriginPlaceRectsAndRotateAboutThePosition) {
  SetDrawOrigin(10, 20);
  SetDrawHandle(5, 5);
  DrawRect(100, 100, 10, 10);  // lands at 105..115, 115..125
  EXPECT_EQ(PixelAt(105, 115), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(114, 124), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(104, 115), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(115, 124), (Rgb{0, 0, 0}));
  float hx, hy;
  GetDrawHandle(hx, hy);
  EXPECT_EQ(hx, 5.0f);
}

TEST_F(GLSurfaceTest, OvalSegmentCounts) {
  const struct {
    float w, h;
    size_t segments;
  } cases[] = {{10, 6, 12}, {100, 60, 80}, {-100, -60, 80}, {33, 0, 16}, {30, 7, 16}, {0, 0, 12}};
  for (const auto& c : cases) {
    // GL hands a convex n-gon back as a fan of n - 2 triangles.
    auto fed = Feedback([&] { DrawOval(300, 200, c.w, c.h); });
    if (c.w == 0 || c.h == 0) continue;  // degenerate: may be culled
    for (const auto& f : fed) ASSERT_EQ(f.token, GL_POLYGON_TOKEN);
    EXPECT_EQ(fed.size() + 2, c.segments) << c.w << "x" << c.h;
  }
  EXPECT_EQ(OvalSegments(0, 0), 12);
  EXPECT_EQ(OvalSegments(16.5f, 0), 16);
  EXPECT_EQ(OvalSegments(-9.9f, -9.9f), 16);
}

TEST_F(GLSurfaceTest, LinesAndPlotsCarryTheHalfPixelOffset) {
  auto with_last = Feedback([] { DrawLine(10, 20, 30, 20, 1); });
  ASSERT_EQ(with_last.size(), 2u);
  auto close_to = [](std::pair<float, float> p, float x, float y) {
    return std::fabs(p.first - x) < 1e-3f && std::fabs(p.second - y) < 1e-3f;
  };
  // Window rows count up from the bottom.
  EXPECT_TRUE(close_to(with_last[0].points[0], 10.5f, 459.5f));
  EXPECT_TRUE(close_to(with_last[0].points[1], 30.5f, 459.5f));
  EXPECT_EQ(with_last[1].token, GL_POINT_TOKEN);
  EXPECT_TRUE(close_to(with_last[1].points[0], 30.5f, 459.5f));

  EXPECT_EQ(Feedback([] { DrawLine(10, 20, 30, 20, 0); }).size(), 1u);

  // The end point follows rotation about the start.
  SetDrawRotation(90);
  auto turned = Feedback([] { DrawLine(10, 20, 30, 20, 1); });
  ASSERT_EQ(turned.size(), 2u);
  EXPECT_NEAR(turned[1].points[0].first, 10.5f, 1e-4);
  EXPECT_NEAR(turned[1].points[0].second, 480 - 40.5f, 1e-4);
}

TEST_F(GLSurfaceTest, ViewportScissorsAndLimitsCls) {
  SetDrawViewport(10, 20, 100, 50);
  DrawRect(10, 20, 0, 0);
  GLDraw2DDriver()->SendRecordedDraws();
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ((std::vector<int>{box[0], box[1], box[2], box[3]}),
            (std::vector<int>{10, 410, 100, 50}));
  SetClsColor(0, 0, 255);
  Cls();
  SetDrawViewport(0, 0, 640, 480);
  DrawRect(0, 0, 0, 0);
  GLDraw2DDriver()->SendRecordedDraws();
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ(PixelAt(10, 20), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(109, 69), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(9, 20), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(110, 69), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(10, 70), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(10, 19), (Rgb{0, 0, 0}));
}

TEST_F(GLSurfaceTest, PixmapsRoundTripTopDownWithoutBlending) {
  auto pixmap = TPixmap::Create(3, 2, PIX_RGB888, 4);
  const uint32_t colours[6] = {0xFF102030, 0xFF405060, 0xFF708090,
                               0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};
  for (int i = 0; i < 6; ++i) pixmap->WritePixel(i % 3, i / 3, colours[i]);
  SetColor(10, 10, 10);
  DrawRect(0, 0, 40, 40);
  SetBlend(BLEND_LIGHT);
  DrawPixmap(pixmap, 5, 7);
  EXPECT_EQ(GetBlend(), BLEND_LIGHT);
  auto grabbed = GrabPixmap(5, 7, 3, 2);
  ASSERT_EQ(grabbed->format, PIX_RGBA8888);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(grabbed->ReadPixel(i % 3, i / 3) & 0xFFFFFF, colours[i] & 0xFFFFFF) << i;
  }
  // The light blend is back in force after the copy.
  DrawRect(20, 20, 2, 2);
  EXPECT_EQ(PixelAt(20, 20), (Rgb{20, 20, 20}));
}

// Lines and points drawn without blending are kept back and sent together;
// lines with their last pixel on every other row of one span (the scan
// lines) go out as one quad.
namespace {

// One line with its last pixel per step, so that the frame drawn with a
// pixel read after every step draws each line on its own.
void AddRows(std::vector<std::function<void()>>& steps, int first, int last, float x0, float x1) {
  for (int y = first; y <= last; y += 2)
    steps.push_back([=] { DrawLine(x0, static_cast<float>(y), x1, static_cast<float>(y), 1); });
}

}  // namespace

// A frame drawn with the kept-back primitives must equal the same frame with
// every primitive forced out on its own (a pixel read sends whatever is kept).
TEST_F(GLSurfaceTest, KeptBackLinesAndPointsLandAsIfDrawnOneByOne) {
  auto pixmap = TPixmap::Create(40, 40, PIX_RGBA8888, 4);
  pixmap->ClearPixels(0xFF20C040u);
  const auto image = TImage::Load(pixmap, 0, 0, 0, 0);
  std::vector<std::function<void()>> steps = {
      [] { SetBlend(BLEND_SOLID); },
      [] { SetColor(5, 5, 5); },
  };
  AddRows(steps, 1, 119, 0, 639);  // the scan lines, over part of the surface
  steps.insert(
      steps.end(),
      {
          [] { SetColor(200, 0, 0); }, [] { DrawLine(10, 0, 300, 110, 1); }, [] { Plot(50, 51); },
          [] { SetColor(255, 255, 255); }, [] { DrawLine(0, 45, 639, 45, 1); },
          [&] { DrawImageFrame(image, 30, 30); },  // over the kept line
          [] { SetColor(200, 0, 0); },
          [] { DrawLine(0, 40, 200, 40, 0); },  // and lines over the image
          [] { DrawRect(100, 20, 20, 20); }, [] { SetBlend(BLEND_MASK); }, [] { SetAlpha(0.4f); },
          [] { DrawLine(0, 60, 639, 60, 1); },  // fails the alpha test
      });
  AddRows(steps, 62, 70, 0, 639);  // and so does this run
  steps.insert(steps.end(), {
                                [] { SetAlpha(1); },
                                [] { DrawLine(0, 62, 639, 64, 1); },
                                [] { SetBlend(BLEND_LIGHT); },
                                [] { SetColor(0, 120, 0); },
                                [] { DrawLine(0, 70, 639, 10, 1); },  // blended: order matters
                                [] { DrawLine(0, 71, 639, 11, 1); },
                                [] { SetBlend(BLEND_SOLID); },
                                [] { SetDrawRotation(30); },
                                [] { DrawLine(300, 100, 400, 100, 1); },
                                [] { SetDrawRotation(0); },
                                [] { SetDrawViewport(0, 0, 320, 100); },
                                [] { DrawLine(250, 90, 400, 90, 1); },
                                [] { SetLineWidth(3); },
                                [] { DrawLine(200, 95, 400, 95, 1); },
                                [] { SetLineWidth(1); },
                                [] { SetColor(30, 60, 90); },
                            });
  AddRows(steps, 70, 98, 280, 360);  // clipped by the viewport
  steps.insert(steps.end(), {
                                [] { SetClsColor(0, 0, 90); },
                                [] { SetDrawViewport(0, 80, 40, 10); },
                                [] { Cls(); },
                                [] { SetDrawViewport(0, 0, 640, 480); },
                                [] { SetColor(9, 9, 9); },
                            });
  AddRows(steps, 101, 129, 0, 639);
  // Partial runs: part of the width, from an even row, drawn right to left,
  // beyond the edges, under half alpha without blending, under the mask.
  steps.push_back([] { SetColor(250, 20, 120); });
  AddRows(steps, 130, 150, 17, 401);
  AddRows(steps, 133, 141, 600, 350);
  steps.push_back([] { SetColor(20, 250, 120); });
  AddRows(steps, 151, 161, -30, 700);
  steps.push_back([] { SetAlpha(0.4f); });
  AddRows(steps, 160, 170, 5, 600);
  steps.insert(steps.end(), {[] { SetAlpha(0.6f); }, [] { SetBlend(BLEND_MASK); }});
  AddRows(steps, 171, 179, 100, 200);
  steps.insert(steps.end(), {[] { SetBlend(BLEND_SOLID); }, [] { SetAlpha(1); }});
  // Not runs: a row skipped, a colour change halfway, off the pixel centres.
  AddRows(steps, 180, 184, 0, 300);
  AddRows(steps, 188, 190, 0, 300);
  AddRows(steps, 181, 185, 310, 400);
  steps.push_back([] { SetColor(120, 120, 250); });
  AddRows(steps, 187, 191, 310, 400);
  steps.push_back([] { SetDrawOrigin(0.25f, 0); });
  AddRows(steps, 181, 191, 420, 500);
  steps.push_back([] { SetDrawOrigin(0, 0); });
  constexpr int kRows = 200;
  auto frame = [&](bool one_by_one) {
    SetClsColor(0, 0, 0);
    Cls();
    for (const auto& step : steps) {
      step();
      if (one_by_one) GrabPixmap(0, 0, 1, 1);
    }
    return GrabPixmap(0, 0, 640, kRows);
  };
  // One by one first: the image's texture is made then, not in the middle
  // of the kept-back run.
  const auto one_by_one = frame(true);
  const auto kept = frame(false);
  int differing = 0;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < 640; ++x)
      if (kept->ReadPixel(x, y) != one_by_one->ReadPixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
  // The frame is not empty: scan lines, the image and the blended lines show.
  EXPECT_EQ(PixelAt(600, 121), (Rgb{9, 9, 9}));
  EXPECT_EQ(PixelAt(35, 35), (Rgb{0x20, 0xC0, 0x40}));
  EXPECT_EQ(PixelAt(17, 140), (Rgb{250, 20, 120}));
  EXPECT_EQ(PixelAt(0, 161), (Rgb{20, 250, 120}));
  EXPECT_EQ(PixelAt(150, 175), (Rgb{20, 250, 120}));
}

// Scan lines go out as one quad, with every pixel where a line a row, each
// with its last pixel, would put it, in every blend.
TEST_F(GLSurfaceTest, ScanLinesAreOneQuadWithTheLinesPixels) {
  struct Rect {
    int x, y, w, h;
  };
  const Rect rects[] = {{0, 1, 640, 479}, {17, 130, 384, 21}, {-30, 3, 700, 9}, {600, 470, 80, 20}};
  for (const Rect& r : rects) {
    int polygons = 0, others = 0;
    for (const Fed& f : Feedback([&] { DrawScanLines(r.x, r.y, r.w, r.h); }))
      (f.token == GL_POLYGON_TOKEN ? polygons : others) += 1;
    EXPECT_GE(polygons, 1) << r.x;
    EXPECT_LE(polygons, 4) << r.x;
    EXPECT_EQ(others, 0) << r.x;
  }
  const struct {
    int blend;
    float alpha;
  } styles[] = {
      {BLEND_SOLID, 1}, {BLEND_MASK, 1}, {BLEND_MASK, 0.4f}, {BLEND_ALPHA, 0.6f}, {BLEND_LIGHT, 1}};
  for (const auto& style : styles) {
    for (const Rect& r : rects) {
      SCOPED_TRACE(testing::Message() << "blend " << style.blend << ", alpha " << style.alpha
                                      << ", at " << r.x << "," << r.y);
      const auto draw = [&](bool as_scan_lines) {
        SetBlend(BLEND_SOLID);
        SetClsColor(40, 60, 90);
        Cls();
        SetBlend(style.blend);
        SetAlpha(style.alpha);
        SetColor(200, 100, 50);
        if (as_scan_lines) {
          DrawScanLines(r.x, r.y, r.w, r.h);
        } else {
          for (int y = r.y; y < r.y + r.h; y += 2)
            DrawLine(static_cast<float>(r.x), static_cast<float>(y),
                     static_cast<float>(r.x + r.w - 1), static_cast<float>(y), 1);
        }
        SetAlpha(1);
        return GrabPixmap(0, 0, 640, 480);
      };
      const auto lines = draw(false), scan_lines = draw(true);
      int differing = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          differing += lines->ReadPixel(x, y) != scan_lines->ReadPixel(x, y);
      EXPECT_EQ(differing, 0);
    }
  }
}

// The scan-line texture belongs to the graphics it was made in.
TEST_F(GLSurfaceTest, ScanLinesDrawAfterAReopenInTheNewColour) {
  auto scan_lines = [](int r, int g, int b) {
    SetColor(r, g, b);
    DrawScanLines(0, 1, 640, 479);
  };
  scan_lines(5, 5, 5);
  EXPECT_EQ(PixelAt(320, 1), (Rgb{5, 5, 5}));
  ASSERT_TRUE(OpenGraphics(640, 480, 0, 0));
  SetBlend(BLEND_SOLID);
  SetClsColor(0, 0, 255);
  Cls();
  scan_lines(40, 80, 120);
  EXPECT_EQ(PixelAt(639, 479), (Rgb{40, 80, 120}));
  EXPECT_EQ(PixelAt(0, 1), (Rgb{40, 80, 120}));
  EXPECT_EQ(PixelAt(320, 2), (Rgb{0, 0, 255}));
}
