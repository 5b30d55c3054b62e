/*
 * Checks the FreeType font source and the image fonts built on it. Fonts are loaded from a system
 * TrueType file, from bytes registered under "incbin::" names, and from a one-glyph BDF strike
 * written under the build tree. The tests cover sizes the face lacks, coverage bitmaps, the
 * bordered images of smooth fonts, one render per glyph, UTF-8 decoding with U+FFFD, substitution
 * in ShowableText, and tinting by the draw colour. A last group replaces the loaders with a fake
 * to check the order of the loader chain. Tests that need the TrueType file skip when it is
 * absent.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font_screen.h"
#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "platform/embedded_resources.h"

namespace {

const char* const kTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Skips rather than fails on machines without that font file.
#define REQUIRE_TRUETYPE()                                                       \
  do {                                                                           \
    if (!std::filesystem::exists(kTrueType)) GTEST_SKIP() << "no " << kTrueType; \
  } while (0)

std::string TestDir() {
  // Creates the directory under the build tree on each call, so written fonts always have a place
  // to go.
  const auto dir = std::filesystem::path(QK_BINARY_DIR) / "test-fonts";
  std::filesystem::create_directories(dir);
  return dir.string();
}

// A bitmap font with one strike of 12 pixels and one glyph, 'A' (6 x 12,
// advance 6). Its rows are distinct so a flipped or shifted copy shows.
const unsigned char kStrikeRows[12] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04,
                                       0xFC, 0x00, 0xA8, 0x54, 0xFC, 0x84};

// Writes a BDF font with one 6 x 12 glyph for code 65 and an ascent of 10. Each row goes out as
// two hex digits, and the test below reads the highest bit as the leftmost pixel.
std::string WriteStrikeFont() {
  const std::string path = TestDir() + "/strike12.bdf";
  std::ofstream out(path);
  out << "STARTFONT 2.1\nFONT -qk-test-medium-r-normal--12-120-72-72-c-60-iso10646-1\n"
         "SIZE 12 72 72\nFONTBOUNDINGBOX 6 12 0 -2\nSTARTPROPERTIES 3\nPIXEL_SIZE 12\n"
         "FONT_ASCENT 10\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\n"
         "SWIDTH 500 0\nDWIDTH 6 0\nBBX 6 12 0 -2\nBITMAP\n";
  for (const unsigned char row : kStrikeRows) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", row);
    out << hex << "\n";
  }
  out << "ENDCHAR\nENDFONT\n";
  return path;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes; a file that can't be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Registered once; the registry keeps pointers to the bytes for good.
void RegisterFontResources() {
  // The byte buffers are static, so the pointers handed to the registry stay valid for the rest of
  // the run.
  static const std::vector<unsigned char> truetype = FileBytes(kTrueType);
  static const std::vector<unsigned char> garbage(4096, 0x5A);
  static const unsigned char empty_byte = 0;
  RegisterEmbeddedResource("test-truetype.ttf", truetype.data(), static_cast<int>(truetype.size()));
  RegisterEmbeddedResource("test-garbage.ttf", garbage.data(), static_cast<int>(garbage.size()));
  // Registered with size 0, so loading this name has no bytes to open.
  RegisterEmbeddedResource("test-empty.ttf", &empty_byte, 0);
}

TEST(FreeTypeFont, OpensFromAFileAndFromEmbeddedBytesAlike) {
  REQUIRE_TRUETYPE();
  RegisterFontResources();
  const auto from_file = TFreeTypeFont::Load(kTrueType, 20, 0);
  ASSERT_TRUE(from_file);
  // The prefix is tried in two letter cases, and both must give the same face as the file: same
  // height, glyph count, glyph index and advance.
  for (const char* url : {"incbin::test-truetype.ttf", "Incbin::test-truetype.ttf"}) {
    SCOPED_TRACE(url);
    const auto from_memory = TFreeTypeFont::Load(url, 20, FONT_BOLD);
    ASSERT_TRUE(from_memory);
    EXPECT_EQ(from_memory->Style(), FONT_BOLD);
    EXPECT_EQ(from_memory->Height(), from_file->Height());
    EXPECT_EQ(from_memory->CountGlyphs(), from_file->CountGlyphs());
    const int w = from_memory->CharToGlyph('W');
    ASSERT_GE(w, 0);
    EXPECT_EQ(w, from_file->CharToGlyph('W'));
    EXPECT_EQ(from_memory->LoadGlyph(w)->Advance(), from_file->LoadGlyph(w)->Advance());
  }
  EXPECT_GT(from_file->Height(), 16);
  // Code 1 has no glyph in this face, so lookup gives -1.
  EXPECT_EQ(from_file->CharToGlyph(1), -1);  // no glyph for a control code
}

TEST(FreeTypeFont, SourcesThatAreNoFontGiveNoFont) {
  REQUIRE_TRUETYPE();
  RegisterFontResources();
  const std::string not_a_font = TestDir() + "/not-a-font.ttf";
  std::ofstream(not_a_font) << "just some text\n";
  // Covers an empty path, a missing file, a text file, an unregistered name, a zero-length and a
  // patterned resource, and an unknown "::" prefix. Each must give no font rather than a broken
  // one.
  for (const std::string& source :
       {std::string(), std::string("/no/such/font.ttf"), not_a_font,
        std::string("incbin::not-registered.ttf"), std::string("incbin::test-empty.ttf"),
        std::string("incbin::test-garbage.ttf"), std::string("nosuchprotocol::font.ttf")}) {
    SCOPED_TRACE(source);
    EXPECT_FALSE(LoadImageFont(source, 20, FONT_SMOOTH));
  }
}

TEST(FreeTypeFont, SizeTheFaceRefusesIsLoweredUntilOneFits) {
  const std::string strike = WriteStrikeFont();
  // The strike exists only at 12 pixels. Asking for 16 is lowered to 12, and the font's metrics
  // come from that size.
  const auto font = TFreeTypeFont::Load(strike, 16, 0);
  ASSERT_TRUE(font);
  EXPECT_EQ(static_cast<FT_Face>(font->_ft_face)->size->metrics.y_ppem, 12);
  EXPECT_EQ(font->Height(), 12);
  EXPECT_EQ(font->_ascend, 10);
  EXPECT_EQ(font->_descend, -2);

  // Nothing at or below 11 exists, so lowering never reaches a size the face offers, and 0 fails
  // too.
  EXPECT_FALSE(TFreeTypeFont::Load(strike, 11, 0));  // nothing at or below 11
  EXPECT_FALSE(TFreeTypeFont::Load(strike, 0, 0));
}

TEST(FreeTypeFont, OneBitGlyphsBecomeFullCoverage) {
  const auto font = TFreeTypeFont::Load(WriteStrikeFont(), 12, 0);
  ASSERT_TRUE(font);
  const int index = font->CharToGlyph('A');
  ASSERT_GE(index, 0);
  const auto glyph = font->LoadGlyph(index);
  int x, y, w, h;
  glyph->GetRect(x, y, w, h);
  EXPECT_EQ(glyph->Advance(), 6.0f);
  EXPECT_EQ(x, 0);
  // The BBX is 12 high with offset -2, so its top is 10 above the baseline; ascent 10 minus top 10
  // puts the bitmap at y 0.
  EXPECT_EQ(y, 0);  // ascent 10 - bitmap top 10
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 12);
  const auto pixels = glyph->Pixels();
  ASSERT_TRUE(pixels);
  ASSERT_EQ(pixels->format, PIX_A8);
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 6; ++c) {
      // Each set bit becomes coverage 255 and each clear bit 0, reading mask 0x80 >> c from the
      // left.
      const int want = (kStrikeRows[r] & (0x80 >> c)) ? 255 : 0;
      ASSERT_EQ(*pixels->PixelPtr(c, r), want) << c << "," << r;
    }
}

TEST(FreeTypeFont, SmoothGlyphsGetAClearBorderAndFilteredImages) {
  REQUIRE_TRUETYPE();
  const auto plain = LoadImageFont(kTrueType, 20, 0);
  const auto smooth = LoadImageFont(kTrueType, 20, FONT_SMOOTH);
  ASSERT_TRUE(plain && smooth);
  EXPECT_EQ(plain->_imageFlags, 0);
  EXPECT_EQ(smooth->_imageFlags, IMAGE_FILTERED | IMAGE_MIPMAPPED);
  EXPECT_EQ(smooth->Style(), FONT_SMOOTH);

  const int index = plain->CharToGlyph('g');
  const auto a = plain->LoadImageGlyph(index);
  const auto b = smooth->LoadImageGlyph(index);
  ASSERT_TRUE(a->_image && b->_image);
  // A smooth glyph grows by one clear pixel on each side, so its rect starts 1 earlier and is 2
  // wider and 2 taller. Its image is filtered and mipmapped, while the plain image is neither.
  EXPECT_EQ(b->_x, a->_x - 1);
  EXPECT_EQ(b->_y, a->_y - 1);
  EXPECT_EQ(b->_w, a->_w + 2);
  EXPECT_EQ(b->_h, a->_h + 2);
  EXPECT_EQ(b->_image->width, a->_image->width + 2);
  EXPECT_EQ(b->_image->flags, IMAGE_FILTERED | IMAGE_MIPMAPPED);
  EXPECT_EQ(a->_image->flags, 0);

  const auto inner = a->_image->Lock(0, 1, 0);
  const auto framed = b->_image->Lock(0, 1, 0);
  for (int y = 0; y < framed->height; ++y)
    for (int x = 0; x < framed->width; ++x) {
      const bool border = x == 0 || y == 0 || x == framed->width - 1 || y == framed->height - 1;
      // Border alpha is 0. Inside, alpha equals the plain image's pixel one step up and left.
      const uint32_t want_alpha = border ? 0u : inner->ReadPixel(x - 1, y - 1) >> 24;
      ASSERT_EQ(framed->ReadPixel(x, y) >> 24, want_alpha) << x << "," << y;
    }
}

TEST(FreeTypeFont, GlyphsAreRenderedOnceAndMissingCharactersSkipped) {
  REQUIRE_TRUETYPE();
  REQUIRE_FONT_SCREEN();
  const auto font = LoadImageFont(kTrueType, 24, FONT_SMOOTH);
  ASSERT_TRUE(font);
  auto* source = dynamic_cast<TFreeTypeFont*>(font->_src_font.get());
  ASSERT_TRUE(source);
  SetDrawFont(font);

  const int width = MeasureTextWidth("aaa");
  // Control codes add no width: "a\x01\x02a" measures exactly two 'a's.
  EXPECT_EQ(width, 3 * MeasureTextWidth("a"));
  EXPECT_EQ(MeasureTextWidth("a\x01\x02"
                             "a"),
            2 * MeasureTextWidth("a"));
  DrawString("aa", 100, 100);
  const auto image = font->LoadImageGlyph(font->CharToGlyph('a'))->_image;
  DrawString(
      "a\x01"
      "a",
      100, 200);
  // Measuring, then drawing 'a' four times, renders it at the source only once, and later lookups
  // return that same image.
  EXPECT_EQ(source->RenderedGlyphs(), 1);
  EXPECT_EQ(font->LoadImageGlyph(font->CharToGlyph('a'))->_image, image);

  // The skipped code leaves no gap: both lines carry the same ink.
  const auto frame = font_test::Grab();
  for (int y = 0; y < 60; ++y)
    for (int x = 90; x < 200; ++x)
      ASSERT_EQ(font_test::Rgb(*frame, x, 100 + y), font_test::Rgb(*frame, x, 200 + y))
          << x << "," << y;
  EXPECT_EQ(FontLineHeight("whatever"), source->Height());
}

// Text is UTF-8: a letter of several bytes is one glyph, not one per byte,
// and bytes that are no UTF-8 are one U+FFFD each broken sequence, drawn
// where the font has it and taking no room where it has not.
TEST(FreeTypeFont, TextIsReadAsUtf8) {
  REQUIRE_TRUETYPE();
  REQUIRE_FONT_SCREEN();
  const auto font = LoadImageFont(kTrueType, 24, FONT_SMOOTH);
  ASSERT_TRUE(font);
  const auto advances = [&font](std::u32string_view chars) {
    int width = 0;
    for (const char32_t c : chars) {
      const int index = font->CharToGlyph(static_cast<int>(c));
      EXPECT_GE(index, 0) << static_cast<uint32_t>(c);
      // Advances are summed with truncation to int after each glyph, so the expected width is an
      // integer at every step.
      width = static_cast<int>(static_cast<float>(width) + font->LoadGlyph(index)->Advance());
    }
    return width;
  };
  const struct {
    std::string text;
    std::u32string chars;  // the characters this font draws
    std::string built_in;  // what the built-in font, ASCII only, draws alike
  } cases[] = {
      {"Zo\xC3\xAB", U"Zoë", "Zo"},
      {"J\xC3\xBCrgen", U"Jürgen", "Jrgen"},
      {"\xC5\x81ukasz", U"Łukasz", "ukasz"},
      {"\xC2\xB7", U"·", ""},
      {"e\xCC\x81", U"e\u0301", "e"},
      {"a\xFF"
       "a",
       U"a\uFFFDa", "aa"},
      {"J\xFC"
       "a",
       U"J\uFFFDa", "Ja"},
      {"\xE5\xB0"
       "a\xC3",
       U"\uFFFDa\uFFFD", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetDrawFont(font);
    // The measured width must equal the summed advances of the decoded characters. Each broken
    // byte sequence counts as one U+FFFD.
    EXPECT_EQ(MeasureTextWidth(c.text), advances(c.chars));
    font_test::ResetScreen();
    DrawString(c.text, 100, 100);
    DrawString(c.built_in, 100, 200);
    const auto frame = font_test::Grab();
    for (int y = 0; y < 20; ++y)
      for (int x = 90; x < 200; ++x)
        ASSERT_EQ(font_test::Rgb(*frame, x, 100 + y), font_test::Rgb(*frame, x, 200 + y))
            << x << "," << y;
  }
}

// What a name becomes to be drawn: its own letters where the font has them,
// one substitute for each it lacks.
TEST(FreeTypeFont, ShowableTextSubstitutesWhatTheFontLacks) {
  REQUIRE_TRUETYPE();
  REQUIRE_FONT_SCREEN();
  const auto truetype = LoadImageFont(kTrueType, 24, FONT_SMOOTH);
  ASSERT_TRUE(truetype);
  const struct {
    std::shared_ptr<TImageFont> font;
    std::string text, shown;
  } cases[] = {
      {truetype, "Zo\xC3\xAB", "Zo\xC3\xAB"},
      {truetype, "\xC5\x81ukasz", "\xC5\x81ukasz"},
      {truetype, "e\xCC\x81", "e\xCC\x81"},
      {truetype, "\xE5\xB0\x8F\xE6\x98\x8E", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {truetype, "J\xFCrgen", "J\xEF\xBF\xBDrgen"},
      // The built-in font has ASCII only, and no U+FFFD.
      {nullptr, "Zo\xC3\xAB", "Zo?"},
      {nullptr, "\xE5\xB0\x8F\xE6\x98\x8E", "??"},
      {nullptr, "e\xCC\x81", "e"},  // the accent it cannot draw is left out
      {nullptr, "\xF0\x9F\x9A\x80!", "?!"},
      {nullptr, "", ""},
  };
  for (const auto& c : cases) {
    SetDrawFont(c.font);
    // With the TrueType font, missing characters become U+FFFD. With the built-in font, selected
    // by nullptr, each one becomes '?' and a combining accent is dropped.
    EXPECT_EQ(ShowableText(c.text), c.shown) << c.text;
  }
}

TEST(FreeTypeFont, CoverageTintsWithTheDrawingColour) {
  REQUIRE_TRUETYPE();
  REQUIRE_FONT_SCREEN();
  const auto font = LoadImageFont(kTrueType, 40, FONT_SMOOTH);
  ASSERT_TRUE(font);
  SetDrawFont(font);
  SetBlend(BLEND_ALPHA);
  SetColor(255, 0, 0);
  DrawString("I", 100, 100);

  // A white glyph image times red: full-coverage stem pixels are pure red,
  // edge pixels darker red, nothing green or blue anywhere.
  const auto frame = font_test::Grab();
  const font_test::Box ink = font_test::Ink(*frame);
  ASSERT_GT(ink.Width(), 2);
  EXPECT_GE(ink.x0, 100);
  EXPECT_GE(ink.y0, 100);
  EXPECT_LE(ink.y1, 100 + font->Height());
  int full = 0;
  for (int y = ink.y0; y < ink.y1; ++y)
    for (int x = ink.x0; x < ink.x1; ++x) {
      const uint32_t p = font_test::Rgb(*frame, x, y);
      // With red as the colour, green and blue stay 0 in every ink pixel.
      ASSERT_EQ(p & 0xFFFFu, 0u) << x << "," << y;
      full += p == 0xFF0000u;
    }
  // Full-coverage pixels must reach pure red. Requiring more than 20 rules out a glyph drawn only
  // as faint edge pixels.
  EXPECT_GT(full, 20);
}

}  // namespace

namespace {

// A font with no glyphs and a height of 7. It reports back whatever style it was built with.
class EmptyFont : public TFont {
 public:
  explicit EmptyFont(int style) : style_(style) {}
  int Style() override { return style_; }
  int Height() override { return 7; }
  int CountGlyphs() override { return 0; }
  int CharToGlyph(int) override { return -1; }
  std::shared_ptr<TGlyph> LoadGlyph(int) override { return nullptr; }

 private:
  int style_;
};

// Answers only for "fake::" sources, with a font of no glyphs.
class FakeLoader : public TFontLoader {
 public:
  // Counts every request, including ones it declines. rfind at position 0 tests whether the source
  // starts with "fake::".
  std::shared_ptr<TFont> LoadFont(const std::string& source, int, int style) override {
    ++asked;
    if (source.rfind("fake::", 0) != 0) return nullptr;
    return std::make_shared<EmptyFont>(style);
  }
  int asked = 0;
};

// Registering the same loader twice links it only once, and the newest loader heads the chain
// walked through _succ.
TEST(FontLoaders, NewestIsAskedFirstAndALoaderIsLinkedOnce) {
  REQUIRE_TRUETYPE();
  auto fake = std::make_shared<FakeLoader>();
  RegisterFontLoader(fake);
  RegisterFontLoader(fake);
  int links = 0;
  for (auto loader = FontLoaders(); loader; loader = loader->_succ) links += loader == fake;
  EXPECT_EQ(links, 1);
  EXPECT_EQ(FontLoaders(), fake);

  const auto fake_font = LoadImageFont("fake::anything", 20, FONT_SMOOTH);
  ASSERT_TRUE(fake_font);
  EXPECT_EQ(fake_font->Height(), 7);
  EXPECT_EQ(fake_font->CountGlyphs(), 0);
  EXPECT_EQ(fake_font->Style(), FONT_SMOOTH);
  // The image font made from the fake face still gets the flags for FONT_SMOOTH.
  EXPECT_EQ(fake_font->_imageFlags, IMAGE_FILTERED | IMAGE_MIPMAPPED);

  // Declined sources go on down the chain to FreeType.
  const auto real = LoadImageFont(kTrueType, 20, 0);
  ASSERT_TRUE(real);
  EXPECT_GT(real->Height(), 16);
  // The fake was asked by both loads and declined the file path, so FreeType opened it.
  EXPECT_EQ(fake->asked, 2);
}

}  // namespace
