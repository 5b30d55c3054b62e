// Fonts built to cost memory: a glyph whose outline is scaled far beyond
// the requested size is refused before it is rendered.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <string>

#include "gfx/font.h"
#include "gfx/pixmap.h"
#include "tests/platform/peak_memory.h"

namespace {

TEST(FontHostile, HugeGlyphIsDrawnAsNothingInLittleMemory) {
  const std::string path = std::string(QK_SOURCE_DIR) + "/tests/fixtures/font_huge_A.ttf";
  const int growth = PeakGrowthMiB([&] {
    auto font = TFreeTypeFont::Load(path, 28, FONT_SMOOTH);
    if (!font) _exit(251);
    auto glyph = font->LoadGlyph(font->CharToGlyph('A'));
    if (!glyph || glyph->Pixels() || glyph->Advance() != 0) _exit(252);
  });
  EXPECT_GE(growth, 0);
  EXPECT_LT(growth, 32) << "MiB of peak growth for a 28 px glyph of a 636-byte font";
}

// Found by fuzzing: a damaged bitmap font whose "A" has a size but no rows.
TEST(FontHostile, GlyphWithASizeButNoRowsHasNoPixels) {
  const std::string path =
      std::string(QK_SOURCE_DIR) + "/tests/fixtures/font_sized_glyph_without_rows.bdf";
  for (const int style : {0, static_cast<int>(FONT_SMOOTH)}) {
    auto font = TFreeTypeFont::Load(path, 12, style);
    ASSERT_NE(font, nullptr);
    auto glyph = font->LoadGlyph(font->CharToGlyph('A'));
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->Pixels(), nullptr) << "style " << style;
  }
}

// The limit leaves every glyph of a real font alone: each one comes out the
// size FreeType renders it on its own.
TEST(FontHostile, EveryGlyphOfARealFontKeepsItsSize) {
  const char* const kTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(kTrueType)) GTEST_SKIP() << "no " << kTrueType;
  auto font = TFreeTypeFont::Load(kTrueType, 28, 0);
  ASSERT_NE(font, nullptr);

  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, kTrueType, 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 28), 0);
  int widest = 0;
  // Glyph indices are FreeType's less one, so the last one names no glyph.
  for (int index = 0; index + 1 < font->CountGlyphs(); ++index) {
    auto glyph = font->LoadGlyph(index);
    ASSERT_EQ(FT_Load_Glyph(face, static_cast<FT_UInt>(index + 1), FT_LOAD_RENDER), 0);
    int x = 0, y = 0, w = 0, h = 0;
    glyph->GetRect(x, y, w, h);
    ASSERT_EQ(w, static_cast<int>(face->glyph->bitmap.width)) << "glyph " << index + 1;
    ASSERT_EQ(h, static_cast<int>(face->glyph->bitmap.rows)) << "glyph " << index + 1;
    widest = std::max(widest, w);
  }
  EXPECT_GT(widest, 28) << "some glyphs are wider than the size asked for";
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace
