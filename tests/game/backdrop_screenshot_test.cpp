// Whole frames of backdrop and HUD as the menu shows them, saved as PNGs under
// <build>/artifacts/ for a look by eye.
#include <gtest/gtest.h>

#include "game/shell/assets.h"
#include "game/shell/backdrop.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/hud.h"
#include "game/shell/star.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "platform/random.h"
#include "stereo_screen.h"

using stereo_test::PixelAt;
using stereo_test::Rgb;

namespace {

constexpr Rgb kText{230, 230, 250};

class Screenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { stereo_test::OpenScreenWithGamePictures(); }

  void SetUp() override {
    REQUIRE_SCREEN();
    if (!stereo_test::GamePicturesLoaded()) GTEST_SKIP() << "the game's pictures are not linked in";
    reset_globals();
    saved_player_ = game_world.player;
    saved_stereo_ = stereo;
    SetDrawFont(game_pictures.game_font);
    star_list.Clear();
    SeedRandom(2024);
    star_tag::create_all();
    game_world.player.score = 0;
    game_world.player.best_sc = 48250;
    game_world.player.level = 1;
    GameState = kStateMenu;
  }
  void TearDown() override {
    star_list.Clear();
    game_world.player = saved_player_;
    stereo = saved_stereo_;
    SetDrawFont(nullptr);
    reset_globals();
  }

  // One main-loop frame of the menu, without the menu itself.
  std::shared_ptr<TPixmap> MenuFrame() {
    stereo_test::ResetScreen();
    SetDrawFont(game_pictures.game_font);
    draw_backdrop(0);
    draw_hud();
    draw_scanlines(5);
    draw_title();
    return stereo_test::GrabScreen();
  }

  // Pixels of exactly the HUD text colour along the top edge.
  static int HudTextPixels(const TPixmap& frame) {
    int count = 0;
    for (int y = 0; y < 40; y += 2)
      for (int x = 0; x < 640; ++x)
        if (PixelAt(frame, x, y) == kText) ++count;
    return count;
  }

  player_tag saved_player_;
  korveldraw_tag saved_stereo_;
};

TEST_F(Screenshot, FlatMenuFrame) {
  glasses_mode = 0;
  const auto frame = MenuFrame();
  const std::string path = stereo_test::SaveArtifact(*frame, "backdrop_hud_flat.png");
  EXPECT_FALSE(path.empty());

  // Scan lines are drawn solid over everything but the title banner.
  for (int y = 1; y < 480; y += 2) {
    if (y >= 140 && y < 180) continue;
    for (const int x : {0, 200, 320, 500, 639})
      ASSERT_EQ(PixelAt(*frame, x, y), (Rgb{5, 5, 5})) << x << "," << y;
  }
  EXPECT_GT(HudTextPixels(*frame), 50);
}

TEST_F(Screenshot, MagentaGreenMenuFrame) {
  glasses_mode = 1;
  apply_glasses(stereo, 1);
  const auto frame = MenuFrame();
  const std::string path = stereo_test::SaveArtifact(*frame, "backdrop_hud_mg.png");
  EXPECT_FALSE(path.empty());

  // Everything is added onto the dark blue floor, so nothing is darker than
  // it; no scan lines.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const Rgb p = PixelAt(*frame, x, y);
      ASSERT_TRUE(p.r >= 10 && p.g >= 10 && p.b >= 20) << x << "," << y;
    }
  EXPECT_NE(PixelAt(*frame, 0, 301), (Rgb{5, 5, 5}));
  EXPECT_GT(HudTextPixels(*frame), 50);
}

}  // namespace
