#include <gtest/gtest.h>

#include <cmath>

#include "game/shell/globals.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "stereo_screen.h"

using stereo_test::PixelAt;
using stereo_test::Rgb;

namespace {

class StereoDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_globals();
    drawer_ = korveldraw_tag{};
  }
  void TearDown() override { reset_globals(); }

  korveldraw_tag drawer_;
};

// Eye colours small enough that repeated additive pairs do not saturate.
constexpr Rgb kLeft{40, 0, 0};
constexpr Rgb kRight{0, 0, 30};

Rgb Times(Rgb c, int n) {
  return {c.r * n, c.g * n, c.b * n};
}

TEST_F(StereoDraw, FlatModeDrawsOnePictureInTheCallersColourAndBlend) {
  REQUIRE_SCREEN();
  glasses_mode = 0;
  drawer_.slc(kLeft.r, kLeft.g, kLeft.b, kRight.r, kRight.g, kRight.b);
  const auto image = stereo_test::SolidImage(8, 8);

  SetColor(200, 100, 50);
  drawer_.sip(BLEND_SOLID, 1.0f, 0, 1, 1);
  drawer_.i3d(image, 100, 100, 0, 20, 0, 3);

  const auto frame = stereo_test::GrabScreen();
  EXPECT_EQ(PixelAt(*frame, 103, 103), (Rgb{200, 100, 50}));
  EXPECT_EQ(PixelAt(*frame, 83, 103), (Rgb{}));   // no first-eye copy
  EXPECT_EQ(PixelAt(*frame, 123, 103), (Rgb{}));  // no second-eye copy
  EXPECT_EQ(GetBlend(), BLEND_SOLID);             // the caller's blend stays
}

TEST_F(StereoDraw, StereoModeAddsEyePairsCountTimes) {
  REQUIRE_SCREEN();
  glasses_mode = 1;
  const auto image = stereo_test::SolidImage(8, 8);
  for (const int count : {0, 1, 3}) {
    SCOPED_TRACE(count);
    stereo_test::ResetScreen();
    drawer_.slc(kLeft.r, kLeft.g, kLeft.b, kRight.r, kRight.g, kRight.b);
    drawer_.sip(BLEND_MASK, 1.0f, 0, 1, 1);
    drawer_.i3d(image, 100, 100, 0, 20, 0, count);

    const auto frame = stereo_test::GrabScreen();
    EXPECT_EQ(PixelAt(*frame, 83, 103), Times(kLeft, count));    // first eye at x - sep
    EXPECT_EQ(PixelAt(*frame, 123, 103), Times(kRight, count));  // second eye at x + sep
    EXPECT_EQ(PixelAt(*frame, 103, 103), (Rgb{}));
    if (count > 0) {
      EXPECT_EQ(GetBlend(), BLEND_LIGHT);
      int r, g, b;
      GetColor(r, g, b);
      EXPECT_EQ((Rgb{r, g, b}), kRight);
    }
  }
}

TEST_F(StereoDraw, NegativeSeparationPutsTheFirstEyeOnTheRightAndZeroAddsBoth) {
  REQUIRE_SCREEN();
  glasses_mode = 3;
  const auto image = stereo_test::SolidImage(8, 8);
  drawer_.slc(kLeft.r, kLeft.g, kLeft.b, kRight.r, kRight.g, kRight.b);
  drawer_.sip(BLEND_MASK, 1.0f, 0, 1, 1);
  drawer_.i3d(image, 100, 100, 0, -20, 0, 1);
  drawer_.i3d(image, 300, 100, 0, 0, 0, 1);

  const auto frame = stereo_test::GrabScreen();
  EXPECT_EQ(PixelAt(*frame, 123, 103), kLeft);
  EXPECT_EQ(PixelAt(*frame, 83, 103), kRight);
  EXPECT_EQ(PixelAt(*frame, 303, 103), (Rgb{kLeft.r, 0, kRight.b}));
}

// A bar hanging down from its handle shows the rotation it was drawn with:
// 50 pixels down it sits at (x - 50 sin r, y + 50 cos r).
void ExpectBarRotation(const TPixmap& frame, float x, float y, float degrees, Rgb colour) {
  const double rad = degrees * 3.14159265358979 / 180.0;
  const int px = static_cast<int>(x - 50 * std::sin(rad));
  const int py = static_cast<int>(y + 50 * std::cos(rad));
  EXPECT_EQ(PixelAt(frame, px, py), colour) << "at " << degrees << " degrees";
}

TEST_F(StereoDraw, TwistTurnsTheEyesApartAndLeavesTheTruncatedRotation) {
  REQUIRE_SCREEN();
  glasses_mode = 1;
  auto bar = stereo_test::SolidImage(6, 60);
  SetImageHandle(bar, 3, 0);
  drawer_.slc(kLeft.r, kLeft.g, kLeft.b, kRight.r, kRight.g, kRight.b);
  drawer_.sip(BLEND_MASK, 1.0f, 37.8f, 1, 1);
  drawer_.i3d(bar, 320, 200, 0, 100, 5, 1);

  EXPECT_FLOAT_EQ(GetDrawRotation(), 37.0f);
  const auto frame = stereo_test::GrabScreen();
  ExpectBarRotation(*frame, 220, 200, 42, kLeft);
  ExpectBarRotation(*frame, 420, 200, 32, kRight);
}

TEST_F(StereoDraw, ZeroCountDrawsNothingButStillResetsATwistedRotation) {
  REQUIRE_SCREEN();
  glasses_mode = 2;
  const auto image = stereo_test::SolidImage(8, 8);
  SetDrawRotation(-12.9f);
  drawer_.i3d(image, 100, 100, 0, 20, 3, 0);
  EXPECT_FLOAT_EQ(GetDrawRotation(), -12.0f);  // toward zero

  // Without a twist the rotation is not touched, fraction and all.
  SetDrawRotation(12.5f);
  drawer_.i3d(image, 100, 100, 0, 20, 0, 1);
  EXPECT_FLOAT_EQ(GetDrawRotation(), 12.5f);

  const auto frame = stereo_test::GrabScreen();
  EXPECT_EQ(PixelAt(*frame, 100, 100), (Rgb{}));
}

TEST_F(StereoDraw, TextIsCentredWithTheScalesOfTheLastSip) {
  REQUIRE_SCREEN();
  // "abc" in the built-in font is 24 x 16; at sip scale 2 x 1 its middle at
  // (320, 240) puts the pen at (296, 232), even though the scale drawn with
  // was set back to 1 directly.
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    glasses_mode = mode;
    drawer_.slc(kLeft.r, kLeft.g, kLeft.b, kRight.r, kRight.g, kRight.b);

    stereo_test::ResetScreen();
    drawer_.sip(BLEND_MASK, 1.0f, 0, 2, 1);
    SetDrawScale(1, 1);
    drawer_.t3d("abc", 320, 240, 10, 1);
    const auto centred = stereo_test::GrabScreen();

    stereo_test::ResetScreen();
    drawer_.sip(BLEND_MASK, 1.0f, 0, 2, 1);
    SetDrawScale(1, 1);
    drawer_.t3d("abc", 296, 232, 10, 0);
    const auto placed = stereo_test::GrabScreen();

    int lit = 0;
    for (int y = 220; y < 260; ++y)
      for (int x = 260; x < 380; ++x) {
        ASSERT_EQ(PixelAt(*centred, x, y), PixelAt(*placed, x, y)) << x << "," << y;
        if (!(PixelAt(*placed, x, y) == Rgb{})) ++lit;
      }
    EXPECT_GT(lit, 20);
    if (mode == 0) {
      // One white string: the built-in 'a' has ink in column 1 of row 9.
      EXPECT_EQ(PixelAt(*placed, 297, 232 + 9), (Rgb{255, 255, 255}));
    } else {
      // Two tinted strings, 2 x 10 pixels apart.
      EXPECT_EQ(PixelAt(*placed, 287, 232 + 9), kLeft);
      EXPECT_EQ(PixelAt(*placed, 307, 232 + 9), kRight);
    }
  }
}

TEST(GlassesTable, AppliesColoursOnlyForTheFourGlassesModes) {
  korveldraw_tag drawer;
  ASSERT_TRUE(apply_glasses(drawer, 2));
  EXPECT_EQ((Rgb{drawer.leye_r, drawer.leye_g, drawer.leye_b}), (Rgb{4, 100, 20}));
  EXPECT_EQ((Rgb{drawer.reye_r, drawer.reye_g, drawer.reye_b}), (Rgb{140, 4, 10}));

  // Glasses off, or a damaged mode value, keeps the colours there were.
  for (const int mode : {0, 5, -1}) {
    EXPECT_FALSE(apply_glasses(drawer, mode));
    EXPECT_EQ((Rgb{drawer.leye_r, drawer.leye_g, drawer.leye_b}), (Rgb{4, 100, 20}));
  }
}

}  // namespace
