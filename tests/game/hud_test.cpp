/*
 * Checks where draw_hud puts its texts and reserve ship icons and what drawing state it leaves
 * behind. A bar font stands in for the game font: each character is a one-pixel column with a
 * five-pixel advance, so the positions of the texts can be read from single pixels along row 8.
 * The fixture saves the player and the ship picture, resets the globals before each test, then
 * restores both and resets the globals again afterwards.
 */
#include <gtest/gtest.h>

#include "game/shell/assets.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "game/shell/hud.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "stereo_screen.h"

using stereo_test::PixelAt;
using stereo_test::Rgb;

namespace {

// Pixels are compared for exact equality, so any change to a HUD colour must be made here too.
constexpr Rgb kText{230, 230, 250};
constexpr Rgb kShadow{100, 100, 200};
constexpr Rgb kWhite{255, 255, 255};

// Every character is a one-pixel bar at the pen with advance 5, so a text's
// first bar marks where it was placed and widths can be odd.
class BarGlyph : public TGlyph {
 public:
  std::shared_ptr<TPixmap> Pixels() override {
    // An alpha-only pixmap filled opaque, so each bar takes whatever colour the HUD sets.
    auto bar = TPixmap::Create(1, 16, PIX_A8, 4);
    bar->ClearPixels(0xFF000000u);
    return bar;
  }
  float Advance() override { return 5.0f; }
  void GetRect(int& x, int& y, int& w, int& h) override {
    x = 0;
    y = 0;
    w = 1;
    h = 16;
  }
};

class BarFont : public TFont {
 public:
  int Style() override { return 0; }
  int Height() override { return 16; }
  int CountGlyphs() override { return 128; }
  // Codes 128 and above map to no glyph.
  int CharToGlyph(int code) override { return code < 128 ? code : -1; }
  std::shared_ptr<TGlyph> LoadGlyph(int) override { return std::make_shared<BarGlyph>(); }
};

std::shared_ptr<TImageFont> MakeBarFont() {
  auto font = std::make_shared<TImageFont>();
  font->_src_font = std::make_shared<BarFont>();
  // One empty slot for each of the 128 glyphs the bar font reports.
  font->_glyphs.resize(128);
  return font;
}

class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_globals();
    saved_player_ = game_world.player;
    saved_ship_ = game_pictures.img_ship;
  }
  void TearDown() override {
    game_world.player = saved_player_;
    game_pictures.img_ship = saved_ship_;
    reset_globals();
  }

  player_tag saved_player_;
  std::shared_ptr<TImage> saved_ship_;
};

TEST_F(Hud, TextsSitAtTheirEdgesWithShadowsTwoPixelsRight) {
  REQUIRE_SCREEN();
  SetDrawFont(MakeBarFont());
  game_world.player.score = 0;
  game_world.player.best_sc = 1234567890;  // "Best 1234567890": 15 bars, width 75
  game_world.player.level = 1;             // "Level 1": width 35
  draw_hud();

  const auto frame = stereo_test::GrabScreen();
  struct Case {
    int x;
    Rgb colour;
  };
  // Only the first bar of each text is checked. Columns 5 and 284 between a bar and its shadow
  // must stay black. The last bar of Level 1 sits at 602 + 30 = 632 with its shadow at 634, so
  // columns 636 and 638 stay black.
  const Case cases[] = {
      {4, kText},     {5, {}},      {6, kShadow},    // score from the left edge
      {282, {}},      {283, kText}, {284, {}},       // 320 - 75/2, the half truncated
      {285, kShadow}, {602, kText}, {604, kShadow},  // 637 - 35
      {636, {}},      {638, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PixelAt(*frame, c.x, 8), c.colour) << "x " << c.x;
  EXPECT_EQ(PixelAt(*frame, 4, 17), (Rgb{}));  // one line high, from y 0

  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ((Rgb{r, g, b}), kWhite);
  // The HUD must leave the colour at white and the blend at mask for whatever is drawn next.
  EXPECT_EQ(GetBlend(), BLEND_MASK);
}

TEST_F(Hud, ReserveShipsShowOnlyWhilePlaying) {
  REQUIRE_SCREEN();
  game_pictures.img_ship = stereo_test::SolidImage(31, 33);
  CentreImageHandle(game_pictures.img_ship);

  struct Case {
    int state;
    int lives;
    int icons;
  };
  // While playing, the icons number lives minus one, so one life or none shows no icon; in any
  // other state no icon shows at all.
  const Case cases[] = {
      {kStatePlaying, 3, 2}, {kStatePlaying, 1, 0}, {kStatePlaying, 0, 0},
      {kStateMenu, 3, 0},    {kStateDeath, 3, 0},   {kStateGameOver, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " lives " << c.lives);
    stereo_test::ResetScreen();
    GameState = c.state;
    game_world.player.lives = c.lives;
    draw_hud();

    // Icons are 21.7 x 16.5, centred on x 10, 30, ... at y 470 over a shadow
    // at y 472 whose bottom edge shows below them.
    const auto frame = stereo_test::GrabScreen();
    // Three slots are checked, so a third icon drawn for three lives would fail.
    for (int i = 0; i < 3; ++i) {
      const int x = 10 + 20 * i;
      const bool shown = i < c.icons;
      EXPECT_EQ(PixelAt(*frame, x, 470), shown ? kWhite : Rgb{}) << "icon " << i;
      EXPECT_EQ(PixelAt(*frame, x, 479), shown ? kShadow : Rgb{}) << "icon " << i;
    }
    float sx, sy;
    // The 31 × 33 icons are drawn at a scale of 0.7 × 0.5, which gives 21.7 × 16.5, so the scale
    // must be back at 1 afterwards.
    GetDrawScale(sx, sy);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
  }
}

}  // namespace
