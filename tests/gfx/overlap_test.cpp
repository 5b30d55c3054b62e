#include "gfx/overlap.h"

#include <gtest/gtest.h>

#include <functional>

#include "gfx/draw2d.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"

namespace {

// An image whose pixel (x, y) gets the alpha `alpha_at(x, y)` (white RGBA).
std::shared_ptr<TImage> MaskedImage(int w, int h, const std::function<int(int, int)>& alpha_at,
                                    float handle_x = 0.0f, float handle_y = 0.0f) {
  auto pixmap = TPixmap::Create(w, h, PIX_RGBA8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixmap->WritePixel(x, y, (static_cast<uint32_t>(alpha_at(x, y)) << 24) | 0xFFFFFFu);
  auto image = TImage::Create(w, h, 1, 0, 0, 0, 0);
  image->SetPixmap(0, pixmap);
  image->handle_x = handle_x;
  image->handle_y = handle_y;
  return image;
}

std::shared_ptr<TImage> OpaqueImage(int w, int h, float handle_x = 0.0f, float handle_y = 0.0f) {
  return MaskedImage(
      w, h, [](int, int) { return 255; }, handle_x, handle_y);
}

// No alpha channel: the whole rectangle counts.
std::shared_ptr<TImage> RgbImage(int w, int h) {
  auto pixmap = TPixmap::Create(w, h, PIX_RGB888);
  pixmap->ClearPixels(0xFF000000u);  // black, which a masked load would have cut out
  auto image = TImage::Create(w, h, 1, 0, 0, 0, 0);
  image->SetPixmap(0, pixmap);
  return image;
}

int Overlap(const std::shared_ptr<TImage>& a, int ax, int ay, const std::shared_ptr<TImage>& b,
            int bx, int by, float rot_a = 0.0f, float sx_a = 1.0f, float sy_a = 1.0f) {
  return ImagesOverlap(a, ax, ay, 0, rot_a, sx_a, sy_a, b, bx, by, 0, 0.0f, 1.0f, 1.0f);
}

TEST(ImagesOverlap, SolidSquaresShareAColumnOnlyWhenTheyReallyOverlap) {
  struct Case {
    const char* kind;
    std::shared_ptr<TImage> a, b;
  };
  const Case cases[] = {
      {"no alpha", RgbImage(10, 10), RgbImage(10, 10)},
      {"opaque mask", OpaqueImage(10, 10), OpaqueImage(10, 10)},
      {"mixed", RgbImage(10, 10), OpaqueImage(10, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(1, Overlap(c.a, 0, 0, c.b, 9, 0));   // column 9 is shared
    EXPECT_EQ(0, Overlap(c.a, 0, 0, c.b, 10, 0));  // boxes touch, no pixel shared
    EXPECT_EQ(1, Overlap(c.a, 0, 0, c.b, 0, 9));
    EXPECT_EQ(0, Overlap(c.a, 0, 0, c.b, 0, 10));
    EXPECT_EQ(1, Overlap(c.a, 0, 0, c.b, -9, -9));
    EXPECT_EQ(0, Overlap(c.a, 0, 0, c.b, 40, 3));
  }
}

TEST(ImagesOverlap, OnlyPixelsWithAlphaAtLeast128AreSolid) {
  // Left half opaque, right half clear.
  const auto half = MaskedImage(20, 10, [](int x, int) { return x < 10 ? 255 : 0; });
  const auto probe = OpaqueImage(4, 4);
  EXPECT_EQ(0, Overlap(half, 0, 0, probe, 14, 3));  // boxes overlap on the clear half only
  EXPECT_EQ(1, Overlap(half, 0, 0, probe, 7, 3));
  EXPECT_EQ(0, Overlap(probe, 14, 3, half, 0, 0));  // either order

  for (int alpha : {0, 1, 127}) {
    SCOPED_TRACE(alpha);
    EXPECT_EQ(0, Overlap(MaskedImage(10, 10, [=](int, int) { return alpha; }), 0, 0, probe, 3, 3));
  }
  for (int alpha : {128, 200, 255}) {
    SCOPED_TRACE(alpha);
    EXPECT_EQ(1, Overlap(MaskedImage(10, 10, [=](int, int) { return alpha; }), 0, 0, probe, 3, 3));
  }
}

TEST(ImagesOverlap, RotatedImageHitsWhereItsTurnedShapeReaches) {
  // A 20x20 square centred on (50, 50): turned 45 degrees it is a diamond
  // reaching 14.1 pixels out along the axes, no longer filling its corners.
  const auto square = OpaqueImage(20, 20, 10.0f, 10.0f);
  const auto dot = OpaqueImage(3, 3);
  struct Case {
    int x, y;
    int at_0, at_45;
  };
  const Case cases[] = {
      {57, 40, 1, 0},  // upper right corner of the square, outside the diamond
      {40, 57, 1, 0},  // lower left corner
      {61, 49, 0, 1},  // right of the square, inside the diamond's tip
      {49, 36, 0, 1},  // above the square, inside the top tip
      {49, 49, 1, 1}, {70, 49, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(c.at_0, Overlap(square, 50, 50, dot, c.x, c.y, 0.0f));
    EXPECT_EQ(c.at_45, Overlap(square, 50, 50, dot, c.x, c.y, 45.0f));
    EXPECT_EQ(c.at_45, Overlap(square, 50, 50, dot, c.x, c.y, -315.0f));  // angles are not wrapped
  }
}

TEST(ImagesOverlap, SlightlyTurnedImagesStillCollide) {
  // Turned a degree or so, the top edge of a small shape slants by less than a
  // pixel; the shape must still be rasterised in full.
  const auto small = OpaqueImage(30, 29, 15.0f, 14.5f);
  const auto dot = OpaqueImage(2, 2);
  for (float rotation : {1.0f, 2.0f, 3.0f, 89.0f, 91.0f, 181.0f, 359.0f, 721.0f}) {
    SCOPED_TRACE(rotation);
    for (float scale : {0.4f, 0.7f, 1.0f}) {
      EXPECT_EQ(1, Overlap(small, 100, 100, dot, 99, 99, rotation, scale, scale));
      EXPECT_EQ(1, Overlap(small, 100, 100, dot, 99, 104, rotation, scale, scale));
    }
  }
}

TEST(ImagesOverlap, MirroredAndScaledImagesKeepTheirShape) {
  // Only the left half (image space) is solid. Mirrored about its handle at
  // x = 100, the image covers 80..100 with the solid half on 90..100.
  const auto half = MaskedImage(20, 10, [](int x, int) { return x < 10 ? 255 : 0; });
  const auto dot = OpaqueImage(3, 3);
  EXPECT_EQ(1, Overlap(half, 100, 0, dot, 95, 3, 0.0f, -1.0f, 1.0f));
  EXPECT_EQ(0, Overlap(half, 100, 0, dot, 83, 3, 0.0f, -1.0f, 1.0f));
  EXPECT_EQ(0, Overlap(half, 100, 0, dot, 101, 3, 0.0f, -1.0f, 1.0f));
  // Mirrored on both axes, which is a half turn: still the same solid half.
  EXPECT_EQ(1, Overlap(half, 100, 20, dot, 95, 13, 0.0f, -1.0f, -1.0f));
  EXPECT_EQ(0, Overlap(half, 100, 20, dot, 83, 13, 0.0f, -1.0f, -1.0f));

  // Scaled up twice: the solid half spans 0..20.
  EXPECT_EQ(1, Overlap(half, 0, 0, dot, 17, 5, 0.0f, 2.0f, 2.0f));
  EXPECT_EQ(0, Overlap(half, 0, 0, dot, 22, 5, 0.0f, 2.0f, 2.0f));
  // Zero scale is a degenerate quad: never a hit.
  EXPECT_EQ(0, Overlap(half, 5, 5, dot, 5, 5, 0.0f, 0.0f, 0.0f));
}

// An 8x4 mask that is a window into a larger pixmap whose border (the memory
// after the last column and row) has alpha `border`.
std::shared_ptr<TImage> WindowedImage(const std::function<int(int, int)>& alpha_at, int border) {
  auto parent = TPixmap::Create(10, 6, PIX_RGBA8888);
  parent->ClearPixels((static_cast<uint32_t>(border) << 24) | 0xFFFFFFu);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      parent->WritePixel(x, y, (static_cast<uint32_t>(alpha_at(x, y)) << 24) | 0xFFFFFFu);
  auto image = TImage::Create(8, 4, 1, 0, 0, 0, 0);
  image->SetPixmap(0, parent->Window(0, 0, 8, 4));
  return image;
}

TEST(ImagesOverlap, SamplesClampedToTheFarEdgeStayInsideTheMask) {
  // Squeezed to a pixel or two at a fractional place, the edge walk overshoots
  // u or v past 1; such a sample must come from the mask's last column or row,
  // so what lies in memory after the mask never changes the answer.
  const auto edges = [](int x, int y) { return x == 7 || y == 3 ? 0 : 255; };
  const auto clear_after = WindowedImage(edges, 0);
  const auto solid_after = WindowedImage(edges, 255);
  const auto line = OpaqueImage(30, 1);
  int hits = 0;
  for (float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
    for (int hs = 0; hs < 6; ++hs) {
      const float handle = static_cast<float>(hs) / 6.0f;
      clear_after->handle_x = solid_after->handle_x = handle;
      clear_after->handle_y = solid_after->handle_y = handle;
      for (int sc = 1; sc <= 12; ++sc) {
        const float scale = 0.1f * static_cast<float>(sc);
        for (int py = -6; py <= 6; ++py) {
          const int a = ImagesOverlap(clear_after, 10, 10, 0, rotation, scale, scale, line, -5,
                                      10 + py, 0, 0.0f, 1.0f, 1.0f);
          const int b = ImagesOverlap(solid_after, 10, 10, 0, rotation, scale, scale, line, -5,
                                      10 + py, 0, 0.0f, 1.0f, 1.0f);
          ASSERT_EQ(a, b) << "rotation " << rotation << " handle " << handle << " scale " << scale
                          << " line at " << py;
          hits += a;
        }
      }
    }
  }
  EXPECT_GT(hits, 0);  // the sweep does reach the solid part
}

TEST(ImagesOverlap, LeavesTheDrawingRotationAndScaleAsTheyWere) {
  ASSERT_TRUE(OpenGraphics(640, 480, 0, 0));
  SetTransform(33.0f, 2.0f, 0.5f);
  const TTransform2D before = CollisionTransform();
  const auto box = OpaqueImage(10, 10, 5.0f, 5.0f);
  EXPECT_EQ(1,
            ImagesOverlap(box, 50, 50, 0, 45.0f, 1.5f, 1.5f, box, 58, 50, 0, -10.0f, 0.5f, 2.0f));
  EXPECT_EQ(0, ImagesOverlap(box, 50, 50, 0, 45.0f, 1.0f, 1.0f, box, 70, 50, 0, 0.0f, 1.0f, 1.0f));
  float sx = 0.0f, sy = 0.0f;
  GetDrawScale(sx, sy);
  EXPECT_EQ(33.0f, GetDrawRotation());
  EXPECT_EQ(2.0f, sx);
  EXPECT_EQ(0.5f, sy);
  const TTransform2D& after = CollisionTransform();
  EXPECT_EQ(before.ix, after.ix);
  EXPECT_EQ(before.iy, after.iy);
  EXPECT_EQ(before.jx, after.jx);
  EXPECT_EQ(before.jy, after.jy);
  // The test used its own rotation and scale, not the drawing state's: the
  // same call gives the same answer whatever the state is.
  SetTransform(0.0f, 1.0f, 1.0f);
  EXPECT_EQ(0, ImagesOverlap(box, 50, 50, 0, 45.0f, 1.0f, 1.0f, box, 70, 50, 0, 0.0f, 1.0f, 1.0f));
  CloseGraphics(PrimaryGraphics());
}

TEST(TestImageQuad, LayersCollectIdsAndClearBackToThePool) {
  ClearQuadLayers(0);
  const auto box = OpaqueImage(10, 10);
  auto id_a = std::make_shared<int>(1);
  auto id_b = std::make_shared<int>(2);
  EXPECT_TRUE(TestImageQuad(box, 0, 0, 0, 0, 1u << 3, id_a).empty());
  EXPECT_TRUE(TestImageQuad(box, 100, 0, 0, 0, 1u << 5, id_b).empty());

  auto hits = TestImageQuad(box, 5, 5, 0, (1u << 3) | (1u << 5), 0);
  ASSERT_EQ(1u, hits.size());
  EXPECT_EQ(id_a, hits[0]);
  hits = TestImageQuad(box, 95, 5, 0, (1u << 3) | (1u << 5), 0);
  ASSERT_EQ(1u, hits.size());
  EXPECT_EQ(id_b, hits[0]);
  EXPECT_TRUE(TestImageQuad(box, 95, 5, 0, 1u << 3, 0).empty());  // other layer not asked

  ClearQuadLayers(1u << 3);
  EXPECT_TRUE(TestImageQuad(box, 5, 5, 0, 1u << 3, 0).empty());
  EXPECT_EQ(1u, TestImageQuad(box, 95, 5, 0, 1u << 5, 0).size());
  ClearQuadLayers(0);
  EXPECT_TRUE(TestImageQuad(box, 95, 5, 0, 1u << 5, 0).empty());
}

}  // namespace
