/*
 * Tests the star backdrop. star_tag::create_all fills the global star_list, and star_tag::update
 * draws one star with the global star image, through the stereo drawer when glasses are on. SetUp
 * clears star_list and saves the star image and stereo drawer; TearDown puts them back, so the
 * globals these tests replace do not leak into other tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/assets.h"
#include "game/shell/globals.h"
#include "game/shell/star.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "platform/random.h"
#include "stereo_screen.h"

using stereo_test::PixelAt;
using stereo_test::Rgb;

namespace {

class StarField : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_globals();
    star_list.Clear();
    saved_star_ = game_pictures.img_star;
    saved_stereo_ = stereo;
  }
  void TearDown() override {
    star_list.Clear();
    game_pictures.img_star = saved_star_;
    stereo = saved_stereo_;
    reset_globals();
  }

  std::shared_ptr<TImage> saved_star_;
  korveldraw_tag saved_stereo_;
};

TEST_F(StarField, MakesSeventyFiveStarsFromTwoDrawsEachFarthestFirst) {
  SeedRandom(1234);
  star_tag::create_all();

  // Re-seeding and replaying two RandomRange draws per star must give every position in list
  // order. So create_all takes x and then y for each star, with no other draws in between.
  SeedRandom(1234);
  ASSERT_EQ(star_list.Count(), 75);
  int index = 0;
  for (const auto& star : star_list) {
    SCOPED_TRACE(index);
    const float x = static_cast<float>(RandomRange(638, 0));
    const float y = static_cast<float>(RandomRange(10, 420));
    EXPECT_EQ(star->x, x);
    EXPECT_EQ(star->y, y);
    // The sizes come in three blocks of 25: 2, then 4, then 6.
    EXPECT_EQ(star->size, index < 25 ? 2 : index < 50 ? 4 : 6);
    EXPECT_GE(star->x, 0.0f);
    EXPECT_LT(star->x, 638.0f);
    EXPECT_GE(star->y, 10.0f);
    EXPECT_LT(star->y, 420.0f);  // never in the moon's bottom rows
    ++index;
  }
}

TEST_F(StarField, FlatStarIsOneCopyInTheCallersColourAtItsSizeScale) {
  REQUIRE_SCREEN();
  glasses_mode = 0;
  game_pictures.img_star = stereo_test::SolidImage(28, 26);
  star_tag star;
  star.x = 100;
  star.y = 100;
  star.size = 6;  // scale 0.5: 14 x 13

  SetColor(180, 180, 230);
  star.update();

  const auto frame = stereo_test::GrabScreen();
  EXPECT_EQ(PixelAt(*frame, 100, 100), (Rgb{180, 180, 230}));
  // At half scale the 28 by 26 image covers x 100 to 113 and y 100 to 112, so (114, 106) and (106,
  // 113) fall just outside. (96, 106) stays dark because flat mode draws no eye copies.
  EXPECT_EQ(PixelAt(*frame, 113, 112), (Rgb{180, 180, 230}));
  EXPECT_EQ(PixelAt(*frame, 114, 106), (Rgb{}));
  EXPECT_EQ(PixelAt(*frame, 106, 113), (Rgb{}));
  EXPECT_EQ(PixelAt(*frame, 96, 106), (Rgb{}));
  float sx, sy;
  GetDrawScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
}

TEST_F(StarField, EachSizeStandsAtItsOwnDepth) {
  REQUIRE_SCREEN();
  glasses_mode = 1;
  game_pictures.img_star = stereo_test::SolidImage(28, 26);
  stereo.slc(30, 0, 0, 0, 0, 40);

  struct Case {
    int size;
    float scale;
    float sep;  // first eye at x - sep, second at x + sep
  };
  // Near stars come out of the screen, middle and far ones sink behind it.
  for (const Case c : {Case{6, 0.5f, 4}, Case{4, 0.4f, -2}, Case{2, 0.3f, -6}}) {
    SCOPED_TRACE(c.size);
    stereo_test::ResetScreen();
    star_tag star;
    star.x = 200;
    star.y = 200;
    star.size = c.size;
    star.update();

    // A column only the first eye covers and one only the second covers,
    // each eye drawn twice.
    const float w = 28 * c.scale;
    // For size 6 the width is 14 and the eyes sit at 196 and 204, so column 196 is first-eye only
    // and column 217 second-eye only. With a negative separation the eyes swap sides.
    const float first = 200 - c.sep, second = 200 + c.sep;
    const int first_only = static_cast<int>(c.sep > 0 ? first : first + w - 1);
    const int second_only = static_cast<int>(c.sep > 0 ? second + w - 1 : second);
    const auto frame = stereo_test::GrabScreen();
    // Each eye is drawn twice, so the eye colours of 30 red and 40 blue add up to 60 and 80.
    EXPECT_EQ(PixelAt(*frame, first_only, 202), (Rgb{60, 0, 0}));
    EXPECT_EQ(PixelAt(*frame, second_only, 202), (Rgb{0, 0, 80}));
  }
}

TEST_F(StarField, UnknownSizeDrawsNothingButResetsTheScale) {
  REQUIRE_SCREEN();
  glasses_mode = 0;
  game_pictures.img_star = stereo_test::SolidImage(28, 26);
  SetDrawScale(3, 3);
  star_tag star;
  star.x = 100;
  star.y = 100;
  // Size 3 is none of 2, 4 or 6.
  star.size = 3;
  star.update();

  const auto frame = stereo_test::GrabScreen();
  EXPECT_EQ(PixelAt(*frame, 104, 104), (Rgb{}));
  float sx, sy;
  GetDrawScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
}

}  // namespace
