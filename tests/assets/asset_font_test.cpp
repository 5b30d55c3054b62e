// The linked-in font must serve every character the game can print.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/embedded_assets.h"

namespace {

TEST(AssetFont, EmbeddedFontRendersAllPrintableAsciiAt28Pixels) {
  const EmbeddedAsset* font = nullptr;
  for (const EmbeddedAsset& a : EmbeddedAssets())
    if (std::string(a.name) == "font.ttf") font = &a;
  ASSERT_NE(font, nullptr) << "no font linked in: is the fonts-play package installed?";

  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Memory_Face(lib, font->data, static_cast<FT_Long>(font->size()), 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 28), 0);
  std::string missing;
  for (int ch = 32; ch <= 126; ++ch) {
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) {
      missing += static_cast<char>(ch);
      continue;
    }
    // Everything but the space leaves ink.
    if (ch != ' ' && (face->glyph->bitmap.width == 0 || face->glyph->bitmap.rows == 0))
      missing += static_cast<char>(ch);
  }
  EXPECT_EQ(missing, "");
  // Readable at the game's size: a capital stands well over half the em.
  ASSERT_EQ(FT_Load_Char(face, 'H', FT_LOAD_RENDER), 0);
  EXPECT_GE(face->glyph->bitmap.rows, 16u);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

}  // namespace
