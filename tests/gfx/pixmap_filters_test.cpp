/*
 * Tests two pixmap filters. ApplyMaskColour turns every pixel matching a given RGB into a fully
 * transparent pixel and gives it the average colour of its opaque neighbours. Every other pixel
 * becomes opaque, and the result is always RGBA8888. ResamplePixmap scales with centre-aligned
 * linear blending, keeps the source format, and returns null for a zero size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/pixmap.h"

namespace {

using Rgba = std::vector<uint8_t>;

// Builds a one-row pixmap with 4-byte row alignment from ARGB words; the default RGB888 format
// stores no alpha.
std::shared_ptr<TPixmap> RgbRow(const std::vector<uint32_t>& argb, int format = PIX_RGB888) {
  auto p = TPixmap::Create(static_cast<int>(argb.size()), 1, format, 4);
  for (size_t i = 0; i < argb.size(); ++i) p->WritePixel(static_cast<int>(i), 0, argb[i]);
  return p;
}

// Returns the first four stored bytes, which are R, G, B, A only for RGBA8888 pixmaps such as the
// mask output.
Rgba At(const TPixmap& p, int x, int y) {
  const uint8_t* q = p.PixelPtr(x, y);
  return {q[0], q[1], q[2], q[3]};
}

}  // namespace

TEST(PixmapMask, MaskedPixelsTakeTheirNeighboursColour) {
  // 0xFFC86432 is R 200, G 100, B 50; both black ends are masked, and each has only the middle
  // pixel as an opaque neighbour.
  auto out = ApplyMaskColour(*RgbRow({0xFF000000, 0xFFC86432, 0xFF000000}), 0, 0, 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->format, PIX_RGBA8888);
  EXPECT_EQ(At(*out, 0, 0), (Rgba{200, 100, 50, 0}));
  EXPECT_EQ(At(*out, 1, 0), (Rgba{200, 100, 50, 255}));
  EXPECT_EQ(At(*out, 2, 0), (Rgba{200, 100, 50, 0}));

  // With no opaque neighbour at all, a masked pixel keeps colour 0.
  auto black = ApplyMaskColour(*RgbRow({0xFF000000, 0xFF000000}), 0, 0, 0);
  EXPECT_EQ(At(*black, 0, 0), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(At(*black, 1, 0), (Rgba{0, 0, 0, 0}));
}

TEST(PixmapMask, AveragesTheOpaqueBlockAroundAMaskedPixel) {
  // 3 x 3, mask colour magenta in the centre and the top-right corner.
  auto p = TPixmap::Create(3, 3, PIX_BGR888, 4);
  // Words are ARGB; magenta 0xFFFF00FF sits at (2, 0) and (1, 1), and the other pixels carry one
  // small channel each.
  const uint32_t grid[3][3] = {{0xFF0A0000, 0xFF140000, 0xFFFF00FF},
                               {0xFF000A00, 0xFFFF00FF, 0xFF001400},
                               {0xFF00000A, 0xFF000014, 0xFF00001F}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) p->WritePixel(x, y, grid[y][x]);
  }
  auto out = ApplyMaskColour(*p, 255, 0, 255);
  // Centre: 7 opaque neighbours, R sum 30, G sum 30, B sum 61.
  EXPECT_EQ(At(*out, 1, 1), (Rgba{30 / 7, 30 / 7, 61 / 7, 0}));
  // Corner (2, 0): neighbours (1, 0) and (2, 1) only; the centre is masked.
  EXPECT_EQ(At(*out, 2, 0), (Rgba{20 / 2, 20 / 2, 0, 0}));
  // A pixel not matching the mask colour is copied unchanged with alpha 255.
  EXPECT_EQ(At(*out, 0, 2), (Rgba{0, 0, 10, 255}));
}

TEST(PixmapMask, SourceAlphaIsReplacedByOpaque) {
  // The second pixel matches black despite its alpha of 0, so alpha is ignored when matching; it
  // then takes its neighbour's colour.
  auto out = ApplyMaskColour(*RgbRow({0x10203040, 0x00000000}, PIX_RGBA8888), 0, 0, 0);
  EXPECT_EQ(At(*out, 0, 0), (Rgba{0x20, 0x30, 0x40, 255}));
  EXPECT_EQ(At(*out, 1, 0), (Rgba{0x20, 0x30, 0x40, 0}));
}

TEST(PixmapResample, UpscalesAlongARowCentreAligned) {
  // Going from 2 to 4 pixels, output x samples source (x + 0.5) / 2 - 0.5, giving -0.25, 0.25,
  // 0.75 and 1.25, clamped to 0..1. Red is then 0, 63.75, 191.25 and 255, truncated to 0, 63, 191,
  // 255.
  auto out = ResamplePixmap(*RgbRow({0x00000000, 0x00FF0000}, PIX_RGBA8888), 4, 1);
  ASSERT_NE(out, nullptr);
  const int red[] = {0, 63, 191, 255};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(At(*out, x, 0)[0], red[x]) << x;
}

TEST(PixmapResample, KeepsTheSourceFormatAndBlendsInTwoDimensions) {
  // Value x*10 + y*40 makes the horizontal and vertical blends show up separately in the result.
  auto src = TPixmap::Create(4, 4, PIX_I8, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) src->PixelPtr(x, y)[0] = static_cast<uint8_t>(x * 10 + y * 40);
  }
  auto half = ResamplePixmap(*src, 2, 2);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(half->format, PIX_I8);
  // Output (0, 0) samples source (0.5, 0.5): the mean of the top-left block.
  EXPECT_EQ(half->PixelPtr(0, 0)[0], 25);
  // (1, 0) samples source (2.5, 0.5): the mean of 20, 30, 60 and 70 is 45.
  EXPECT_EQ(half->PixelPtr(1, 0)[0], 45);
  EXPECT_EQ(half->PixelPtr(0, 1)[0], 105);
  EXPECT_EQ(half->PixelPtr(1, 1)[0], 125);

  // At the same size each sample falls on a pixel centre, so the copy is exact.
  auto same = ResamplePixmap(*src, 4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(same->PixelPtr(x, y)[0], src->PixelPtr(x, y)[0]);
  }
  // A zero dimension yields null rather than an empty pixmap.
  EXPECT_EQ(ResamplePixmap(*src, 0, 3), nullptr);
}
