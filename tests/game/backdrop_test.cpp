/*
 * Checks the menu backdrop layers one at a time on the real screen: the clear, the background
 * picture, the dim pass, the moon and planet, the scan lines and the title banner. Each test puts
 * small solid pictures into the game_pictures slots, draws one layer, grabs the frame and compares
 * single pixels with the flat colour or with the colour each eye gives. SetUp saves and empties
 * the five picture slots and the stereo settings, clears the star list and applies glasses setting
 * 1, so layers not under test draw nothing. TearDown puts all of them back and resets the globals.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "game/shell/assets.h"
#include "game/shell/backdrop.h"
#include "game/shell/globals.h"
#include "game/shell/star.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "stereo_screen.h"

using stereo_test::PixelAt;
using stereo_test::Rgb;

namespace {

// Blended colours may land one step off the exact product.
::testing::AssertionResult Near(const Rgb& got, const Rgb& want) {
  // Allows up to two steps per channel, not one, so rounding on both sides of a blend still
  // passes; a failure reports both colours.
  if (std::abs(got.r - want.r) <= 2 && std::abs(got.g - want.g) <= 2 &&
      std::abs(got.b - want.b) <= 2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
         << want.g << ", " << want.b << ")";
}

class Backdrop : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_globals();
    // Kept in this order, because TearDown restores the slots by index and the two lists must stay
    // in step.
    saved_ = {game_pictures.img_background, game_pictures.img_moon, game_pictures.img_planet,
              game_pictures.img_title, game_pictures.img_star};
    saved_stereo_ = stereo;
    for (auto* image :
         {&game_pictures.img_background, &game_pictures.img_moon, &game_pictures.img_planet,
          &game_pictures.img_title, &game_pictures.img_star})
      image->reset();
    star_list.Clear();
    // The eye colours that the glasses checks below expect assume this setting.
    apply_glasses(stereo, 1);
  }
  void TearDown() override {
    game_pictures.img_background = saved_[0];
    game_pictures.img_moon = saved_[1];
    game_pictures.img_planet = saved_[2];
    game_pictures.img_title = saved_[3];
    game_pictures.img_star = saved_[4];
    stereo = saved_stereo_;
    reset_globals();
  }

  std::array<std::shared_ptr<TImage>, 5> saved_;
  korveldraw_tag saved_stereo_;
};

TEST_F(Backdrop, ClearsToBlackFlatAndToDarkBlueWithGlasses) {
  REQUIRE_SCREEN();
  // Every glasses setting other than 0 clears to the same dark blue, and alpha must be back at 1
  // after each draw.
  for (const int mode : {0, 1, 2, 3, 4}) {
    glasses_mode = mode;
    stereo_test::ResetScreen();
    draw_backdrop(0);
    const auto frame = stereo_test::GrabScreen();
    EXPECT_EQ(PixelAt(*frame, 320, 240), (mode == 0 ? Rgb{} : Rgb{10, 10, 20})) << "mode " << mode;
    EXPECT_EQ(GetAlpha(), 1.0f);
  }
}

TEST_F(Backdrop, BackgroundIsTheDeepestLayerDrawnTwicePerEye) {
  REQUIRE_SCREEN();
  game_pictures.img_background = stereo_test::SolidImage(16, 16);

  glasses_mode = 0;
  draw_backdrop(0);
  auto frame = stereo_test::GrabScreen();
  EXPECT_TRUE(Near(PixelAt(*frame, 5, 5), {204, 204, 204}));  // white at alpha 0.8
  EXPECT_EQ(PixelAt(*frame, 17, 5), (Rgb{}));

  // Separation -10: the first eye's copy lands 10 pixels right, the second
  // eye's 10 pixels left (half of it off the screen).
  glasses_mode = 1;
  // Not reset in between: the flat copy is gone because draw_backdrop clears the screen first, as
  // the first test shows.
  draw_backdrop(0);
  frame = stereo_test::GrabScreen();
  EXPECT_TRUE(Near(PixelAt(*frame, 20, 5), {10 + 224, 10 + 6, 20 + 64}));  // (140, 4, 40)
  EXPECT_TRUE(Near(PixelAt(*frame, 2, 5), {10 + 6, 10 + 160, 20 + 32}));   // (4, 100, 20)
  // x 8 is covered by neither copy, since the right one starts at 10 and the left one ends at 5,
  // so only the floor shows.
  EXPECT_EQ(PixelAt(*frame, 8, 5), (Rgb{10, 10, 20}));
}

TEST_F(Backdrop, DimDarkensTheWholePicture) {
  REQUIRE_SCREEN();
  glasses_mode = 0;
  game_pictures.img_background = stereo_test::SolidImage(16, 16);
  // At (5, 5) the background's 204 becomes 0.3 × 204 ≈ 61 in red and green and 61 + 0.7 × 5 ≈ 65
  // in blue; on bare black only 0.7 × 5 ≈ 4 of blue is left.
  draw_backdrop(1);
  const auto frame = stereo_test::GrabScreen();
  // 70% of (0, 0, 5) over 30% of what was there.
  EXPECT_TRUE(Near(PixelAt(*frame, 5, 5), {61, 61, 65}));
  EXPECT_TRUE(Near(PixelAt(*frame, 300, 300), {0, 0, 4}));
  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{255, 255, 255}));
  EXPECT_EQ(GetAlpha(), 1.0f);
}

TEST_F(Backdrop, MoonAndPlanetStandAtTheirDepths) {
  REQUIRE_SCREEN();
  game_pictures.img_moon = stereo_test::SolidImage(8, 8);
  game_pictures.img_planet = stereo_test::SolidImage(8, 8);
  CentreImageHandle(game_pictures.img_moon);
  CentreImageHandle(game_pictures.img_planet);

  struct Case {
    const char* name;
    void (*draw)();
    int x, y;
    int sep;
    Rgb flat;
  };
  // An 8 × 8 picture with a centred handle covers x - 4 to x + 3 around the point given here, so x
  // + 4 is the first column past it.
  const Case cases[] = {
      {"moon", draw_moon, 320, 456, -2, {230, 230, 230}},
      {"planet", draw_planet, 200, 120, -6, {180, 180, 230}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glasses_mode = 0;
    stereo_test::ResetScreen();
    c.draw();
    auto frame = stereo_test::GrabScreen();
    EXPECT_EQ(PixelAt(*frame, c.x - 4, c.y - 4), c.flat);
    EXPECT_EQ(PixelAt(*frame, c.x + 3, c.y + 3), c.flat);
    EXPECT_EQ(PixelAt(*frame, c.x + 4, c.y), (Rgb{}));

    // One eye pair; a negative separation puts the first eye's copy right.
    glasses_mode = 1;
    stereo_test::ResetScreen();
    c.draw();
    frame = stereo_test::GrabScreen();
    // With separation s, the first eye's copy is centred on x - s and the second eye's on x + s;
    // for the moon at 320 with -2 the checked edges are 325 and 314. Nothing clears the floor
    // here, so the eye colours appear without the dark blue added.
    EXPECT_EQ(PixelAt(*frame, c.x - c.sep + 3, c.y), (Rgb{140, 4, 40}));
    EXPECT_EQ(PixelAt(*frame, c.x + c.sep - 4, c.y), (Rgb{4, 100, 20}));
    int r, g, b;
    GetColor(r, g, b);
    EXPECT_EQ((Rgb{r, g, b}), (Rgb{255, 255, 255}));
  }
}

TEST_F(Backdrop, ScanLinesCoverEveryOddRowOnlyWithTheGlassesOff) {
  REQUIRE_SCREEN();
  for (const int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    glasses_mode = mode;
    stereo_test::ResetScreen();
    // Alpha is set first so the check afterwards shows whether draw_scanlines changed the blend:
    // with the glasses off it leaves mask blending, otherwise the blend stays untouched.
    SetBlend(BLEND_ALPHA);
    draw_scanlines(10);
    const auto frame = stereo_test::GrabScreen();
    for (int y = 0; y < 480; ++y) {
      const Rgb want = mode == 0 && y % 2 == 1 ? Rgb{10, 10, 10} : Rgb{};
      for (const int x : {0, 320, 639}) ASSERT_EQ(PixelAt(*frame, x, y), want) << x << "," << y;
    }
    EXPECT_EQ(GetBlend(), mode == 0 ? BLEND_MASK : BLEND_ALPHA);
  }
}

TEST_F(Backdrop, TitleBannerOnlyInTheFlatMenu) {
  REQUIRE_SCREEN();
  game_pictures.img_title = stereo_test::SolidImage(20, 10);
  CentreImageHandle(game_pictures.img_title);
  struct Case {
    int state, mode;
    bool shown;
  };
  for (const Case c : {Case{kStateMenu, 0, true}, Case{kStateMenu, 1, false},
                       Case{kStatePlaying, 0, false}, Case{kStateGameOver, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " mode " << c.mode);
    GameState = c.state;
    glasses_mode = c.mode;
    stereo_test::ResetScreen();
    // A colour other than white beforehand shows that the banner is still drawn in full white.
    SetColor(1, 2, 3);
    draw_title();
    const auto frame = stereo_test::GrabScreen();
    // Both pixels lie inside the 20 × 10 banner, near opposite corners.
    EXPECT_EQ(PixelAt(*frame, 311, 156), (c.shown ? Rgb{255, 255, 255} : Rgb{}));
    EXPECT_EQ(PixelAt(*frame, 328, 164), (c.shown ? Rgb{255, 255, 255} : Rgb{}));
  }
}

}  // namespace
