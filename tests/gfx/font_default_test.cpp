/*
 * Checks the built-in font: 96 glyphs for codes 32 to 127, each 8 x 16 with an advance of 8, built
 * from the table given by DefaultFontTable(). Other codes have no glyph and take no room. TableBit
 * reads the table directly, so each test compares the glyph images, the measured widths or the
 * pixels on screen against the table itself. REQUIRE_FONT_SCREEN gates the tests that draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "font_screen.h"
#include "gfx/default_font_table.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"

namespace {

bool TableBit(int glyph, int x, int y) {
  // The table holds one entry per glyph per row, 96 to a row, and bit x is column x. For example,
  // row 5 of 'L' (glyph 44) is entry 5 x 96 + 44 = 524.
  return (DefaultFontTable()[static_cast<std::size_t>(y * 96 + glyph)] >> x) & 1;
}

TEST(DefaultFont, MeasuresEightPerKnownCharacterAndSkipsTheRest) {
  struct Case {
    std::string text;
    int width;
  };
  const Case cases[] = {
      {"abc", 24},
      {"", 0},
      {" ", 8},
      {"a\x01"
       "b",
       16},                 // control codes have no glyph
      {"\x7f", 8},          // the last of the 96
      {"\x80\xE9\xFF", 0},  // nothing from 128 on
      {"Score 120", 72},
  };
  // Each code from 32 to 127 adds 8 and any other byte adds nothing, so "Score 120", nine
  // characters, measures 72. Line height is 16 even for empty text.
  for (const Case& c : cases) EXPECT_EQ(MeasureTextWidth(c.text), c.width) << c.text;
  EXPECT_EQ(FontLineHeight("abc"), 16);
  EXPECT_EQ(FontLineHeight(""), 16);

  const auto font = DefaultFont();
  EXPECT_EQ(font->CharToGlyph(31), -1);
  EXPECT_EQ(font->CharToGlyph(32), 0);
  EXPECT_EQ(font->CharToGlyph(127), 95);
  EXPECT_EQ(font->CharToGlyph(128), -1);
  EXPECT_EQ(font->CountGlyphs(), 96);
  EXPECT_EQ(font->Style(), 0);
  EXPECT_EQ(DefaultFont(), font);  // one for the program
}

TEST(DefaultFont, GlyphImagesCarryTheTableBitsLeftmostBitFirst) {
  const auto font = DefaultFont();
  std::set<std::vector<bool>> shapes;
  for (int g = 0; g < 96; ++g) {
    SCOPED_TRACE(g + 32);
    const auto glyph = font->LoadImageGlyph(g);
    ASSERT_TRUE(glyph && glyph->_image);
    EXPECT_EQ(glyph->_advance, 8.0f);
    EXPECT_EQ(glyph->_image->width, 8);
    EXPECT_EQ(glyph->_image->height, 16);
    EXPECT_EQ(glyph->_image->flags, 0);  // nearest, no mipmaps
    const auto pixels = glyph->_image->Lock(0, 1, 0);
    std::vector<bool> shape;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool on = TableBit(g, x, y);
        // Glyph pixels are either opaque white or fully zero, so an image built from the wrong bit
        // order or wrong row fails here.
        ASSERT_EQ(pixels->ReadPixel(x, y), on ? 0xFFFFFFFFu : 0u) << x << "," << y;
        shape.push_back(on);
      }
    const bool blank = std::count(shape.begin(), shape.end(), true) == 0;
    EXPECT_EQ(blank, g == 0) << "only the space is blank";
    // Inserting each shape into a set catches any two glyphs built from the same table bits.
    EXPECT_TRUE(shapes.insert(shape).second) << "two characters look alike";
  }
  // 'L' stands on its left column: bit 0 is the leftmost pixel.
  EXPECT_TRUE(TableBit('L' - 32, 1, 5));
  EXPECT_FALSE(TableBit('L' - 32, 5, 5));
}

// Where the built-in font puts ink for `text` drawn at pen (px, py) with the
// matrix of `degrees` and (sx, sy): each screen pixel centre is taken back
// into the string's local space.
bool ExpectedInk(const std::string& text, float px, float py, float degrees, float sx, float sy,
                 int x, int y) {
  const double r = degrees * 3.14159265358979323846 / 180.0;
  // cos and sin are rounded to six places so that 90 and 180 degrees give exact zeros, matching
  // the matrix the tests expect.
  const double c = std::round(std::cos(r) * 1e6) / 1e6, s = std::round(std::sin(r) * 1e6) / 1e6;
  const double ix = c * sx, iy = -s * sy, jx = s * sx, jy = c * sy;
  const double dx = x + 0.5 - px, dy = y + 0.5 - py;
  const double det = ix * jy - iy * jx;
  // Solves the 2 x 2 system [ix iy; jx jy]·(lx, ly) = (dx, dy) by Cramer's rule to move a pixel
  // centre back into text space.
  const double lx = (dx * jy - dy * iy) / det, ly = (dy * ix - dx * jx) / det;
  std::string shown;
  for (const char ch : text)
    if (static_cast<unsigned char>(ch) >= 32 && static_cast<unsigned char>(ch) < 128) shown += ch;
  if (lx < 0 || ly < 0 || ly >= 16 || lx >= 8.0 * shown.size()) return false;
  const int i = static_cast<int>(lx) / 8;
  return TableBit(static_cast<unsigned char>(shown[i]) - 32, static_cast<int>(lx) % 8,
                  static_cast<int>(ly));
}

TEST(DefaultFont, DrawStringPlacesEveryGlyphPixelThroughOriginHandleAndMatrix) {
  REQUIRE_FONT_SCREEN();
  // The \x01 and \xE9 bytes have no glyph, so only "Hi!g", 32 pixels wide, is drawn.
  const std::string text = "Hi!\x01\xE9g";  // two characters without glyphs
  struct Case {
    const char* name;
    float ox, oy, hx, hy, degrees, sx, sy;
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, 0, 0, 1, 1},
      {"origin and handle", 30, 12, 4, 6, 0, 1, 1},
      {"rotated 90: pen runs down", 0, 0, 0, 0, 90, 1, 1},
      {"rotated 180", 0, 0, 0, 0, 180, 1, 1},
      {"scaled", 0, 0, 0, 0, 0, 2, 3},
      {"handle turns with the text", 0, 0, 8, 0, 90, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    font_test::ResetScreen();
    SetDrawOrigin(c.ox, c.oy);
    SetDrawHandle(c.hx, c.hy);
    SetTransform(c.degrees, c.sx, c.sy);
    DrawString(text, 200, 150);
    const auto frame = font_test::Grab();

    // The handle is stored negated and goes through the matrix.
    const double r = c.degrees * 3.14159265358979323846 / 180.0;
    const double cs = std::round(std::cos(r) * 1e6) / 1e6, sn = std::round(std::sin(r) * 1e6) / 1e6;
    // The handle is applied negated through the matrix. For "handle turns with the text", hx = 8
    // at 90 degrees gives px = 200 and py = 150 - 8 = 142, so the pen moves up rather than left.
    const float px = 200 + c.ox + static_cast<float>(-c.hx * cs * c.sx + c.hy * sn * c.sy);
    const float py = 150 + c.oy + static_cast<float>(-c.hx * sn * c.sx - c.hy * cs * c.sy);
    int ink = 0;
    for (int y = 60; y < 260; ++y)
      for (int x = 100; x < 300; ++x) {
        const bool want = ExpectedInk(text, px, py, c.degrees, c.sx, c.sy, x, y);
        ASSERT_EQ(font_test::Rgb(*frame, x, y), want ? 0xFFFFFFu : 0u) << x << "," << y;
        ink += want;
      }
    // Requires some ink, so a blank frame cannot pass by matching nothing.
    EXPECT_GT(ink, 40);
  }
}

TEST(DefaultFont, SetDrawFontNullSelectsTheBuiltInFont) {
  REQUIRE_FONT_SCREEN();
  auto other = std::make_shared<TImageFont>();  // empty: no glyphs at all
  // A default-made TImageFont has no glyphs, so every character measures 0.
  SetDrawFont(other);
  EXPECT_EQ(GetDrawFont(), other);
  EXPECT_EQ(MeasureTextWidth("abc"), 0);
  SetDrawFont(nullptr);
  EXPECT_EQ(GetDrawFont(), DefaultFont());
  EXPECT_EQ(MeasureTextWidth("abc"), 24);
  EXPECT_EQ(FontLineHeight("x"), 16);
}

}  // namespace
