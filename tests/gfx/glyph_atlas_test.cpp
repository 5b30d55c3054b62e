// The glyph atlas without GL: what lands in the pages, and how text is sent.
#include "gfx/glyph_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gfx/font.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "gfx/texture_pixmaps.h"
#include "recording_driver.h"

namespace {

// A page kept in memory, a pixmap per level (and per layer).
class MemoryPage : public TAtlasPage {
 public:
  MemoryPage(int w, int h, int layers, int levels) {
    for (int layer = 0; layer < std::max(layers, 1); ++layer) {
      std::vector<std::shared_ptr<TPixmap>> chain;
      for (int k = 0; k < levels; ++k) {
        auto p = TPixmap::Create(std::max(w >> k, 1), std::max(h >> k, 1), PIX_RGBA8888);
        p->ClearPixels(0x12345678);  // not a colour any glyph has
        chain.push_back(p);
      }
      texels.push_back(chain);
    }
  }
  void Upload(int level, int x, int y, int layer, const TPixmap& pixels) override {
    texels[layer][level]->Paste(pixels, x, y);
  }
  void DrawQuads(const TAtlasQuad* quads, std::size_t count) override {
    draws.emplace_back(quads, quads + count);
  }
  std::vector<std::vector<std::shared_ptr<TPixmap>>> texels;  // [layer][level]
  std::vector<std::vector<TAtlasQuad>> draws;
};

class AtlasDriver : public TRecordingDriver {
 public:
  std::shared_ptr<TAtlasPage> CreateAtlasPage(int w, int h, int layers, int flags) override {
    int levels = 1;
    if (flags & IMAGE_MIPMAPPED)
      while ((std::max(w, h) >> (levels - 1)) > 1) ++levels;
    pages.push_back(std::make_shared<MemoryPage>(w, h, layers, levels));
    return pages.back();
  }
  std::vector<std::shared_ptr<MemoryPage>> pages;
};

// A pixmap whose every pixel differs, so a shifted or mixed-up texel shows.
std::shared_ptr<TPixmap> Pattern(int w, int h, int seed) {
  auto p = TPixmap::Create(w, h, PIX_A8);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p->WritePixel(x, y, static_cast<uint32_t>((x * 37 + y * 101 + seed * 13) % 251 + 1) << 24);
  return p;
}

class AtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGraphicsDriver(driver, 0);
    ASSERT_TRUE(OpenGraphics(64, 64, 0, 0));
  }
  void TearDown() override {
    CloseGraphics(PrimaryGraphics());
    SetGraphicsDriver(nullptr, 0);
  }
  std::shared_ptr<AtlasDriver> driver = std::make_shared<AtlasDriver>();
};

int NextPow2(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

// Around each glyph's cell, every texel linear filtering can reach at levels
// 0 .. kAtlasExactLevels - 1 is the glyph's own texture at that level, clamped
// at its edges; on a layered page the whole layer is.
TEST_F(AtlasTest, CellsHoldEachLevelOfTheGlyphsOwnTexture) {
  const struct {
    int flags;
    int line_height;
  } fonts[] = {{IMAGE_FILTERED | IMAGE_MIPMAPPED, 28}, {0, 32}};
  const int sizes[][2] = {{1, 1}, {3, 30}, {17, 5}, {24, 28}, {8, 16}, {2, 9}, {13, 13}, {28, 1}};
  for (const auto& font : fonts) {
    SCOPED_TRACE(font.flags);
    TGlyphAtlas atlas(font.flags, font.line_height);
    const std::size_t first_page = driver->pages.size();
    std::vector<std::shared_ptr<TImage>> images;
    std::vector<TAtlasCell> cells;
    // Enough glyphs for more than one page of either kind.
    for (int i = 0; i < 300; ++i) {
      const int* s = sizes[i % std::size(sizes)];
      images.push_back(TImage::Load(Pattern(s[0], s[1], i), font.flags, 0, 0, 0));
      const TAtlasCell* cell = atlas.Place(i, *images.back());
      ASSERT_TRUE(cell);
      cells.push_back(*cell);
      EXPECT_EQ(atlas.Place(i, *images.back()), cell) << "placed once";
    }
    EXPECT_GT(atlas.PageCount(), 1);
    const int page_w = atlas.PageWidth(), page_h = atlas.PageHeight();
    const int exact = atlas.Layered() ? 1 : kAtlasExactLevels;
    for (std::size_t i = 0; i < images.size(); ++i) {
      SCOPED_TRACE(i);
      const TAtlasCell& cell = cells[i];
      const TPixmap& glyph = *images[i]->pixmaps[0];
      const int a = glyph.width, b = glyph.height, tw = NextPow2(a), th = NextPow2(b);
      EXPECT_EQ(cell.u1 - cell.u0, static_cast<float>(a) / static_cast<float>(page_w));
      EXPECT_EQ(cell.v1 - cell.v0, static_cast<float>(b) / static_cast<float>(page_h));
      auto level = PadToTexture(glyph, tw, th);
      const auto& page = driver->pages[first_page + static_cast<std::size_t>(cell.page)];
      const auto layers = static_cast<float>(page->texels.size());
      const int layer = atlas.Layered() ? static_cast<int>(cell.r * layers) : 0;
      for (int k = 0; k < exact; ++k) {
        const TPixmap& texels = *page->texels[layer][k];
        const float ox = cell.u0 * static_cast<float>(page_w >> k);
        const float oy = cell.v0 * static_cast<float>(page_h >> k);
        ASSERT_EQ(ox, static_cast<float>(static_cast<int>(ox))) << "on whole texels";
        ASSERT_EQ(oy, static_cast<float>(static_cast<int>(oy)));
        const int reach_x = atlas.Layered() ? page_w : (a + (1 << k) - 1) / (1 << k);
        const int reach_y = atlas.Layered() ? page_h : (b + (1 << k) - 1) / (1 << k);
        for (int y = atlas.Layered() ? 0 : -1; y <= reach_y && y < page_h; ++y)
          for (int x = atlas.Layered() ? 0 : -1; x <= reach_x && x < page_w; ++x) {
            const uint32_t want = level->ReadPixel(std::clamp(x, 0, level->width - 1),
                                                   std::clamp(y, 0, level->height - 1));
            ASSERT_EQ(texels.ReadPixel(static_cast<int>(ox) + x, static_cast<int>(oy) + y), want)
                << "level " << k << " at " << x << ", " << y;
          }
        level = NextMipLevel(*level) ? NextMipLevel(*level) : level;
      }
    }
  }
}

// A glyph font of bars: glyph 'W' is wider than a layer of a 16-pixel font.
class BarFont : public TFont {
 public:
  int Style() override { return 0; }
  int Height() override { return 16; }
  int CountGlyphs() override { return 128; }
  int CharToGlyph(int code) override { return code < 128 ? code : -1; }
  std::shared_ptr<TGlyph> LoadGlyph(int index) override {
    auto glyph = std::make_shared<TFreeTypeGlyph>();
    if (index == ' ') {
      glyph->_advance = 5;
      return glyph;
    }
    glyph->_w = index == 'W' ? 40 : 6;
    glyph->_h = 12;
    glyph->_x = 1;
    glyph->_y = 2;
    glyph->_advance = static_cast<float>(glyph->_w + 2);
    glyph->_pixmap = Pattern(glyph->_w, glyph->_h, index);
    return glyph;
  }
};

// Notes how many page draws came before it.
class CountingFrame : public TImageFrame {
 public:
  void Draw(float, float, float, float, float, float) override {
    draws_before = page->draws.size();
  }
  std::shared_ptr<MemoryPage> page;
  std::size_t draws_before = 0;
};

TEST_F(AtlasTest, AStringIsOneDrawPerPageAndOversizedGlyphsDrawAlone) {
  auto font = std::make_shared<TImageFont>();
  font->_src_font = std::make_shared<BarFont>();
  font->_glyphs.resize(128);
  SetDrawFont(font);
  SetDrawScale(2, 3);
  driver->Clear();
  DrawString("ab cd", 10, 20);
  ASSERT_EQ(driver->pages.size(), 1u);
  ASSERT_EQ(driver->pages[0]->draws.size(), 1u) << "the space has no pixels";
  const auto& quads = driver->pages[0]->draws[0];
  ASSERT_EQ(quads.size(), 4u);
  // Pen advances by 8 per glyph (5 for the space) through the matrix; each
  // glyph's rectangle is offset by (1, 2) through it.
  const float pens[] = {0, 8, 21, 29};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quads[i].x1, 6);
    EXPECT_EQ(quads[i].y1, 12);
    EXPECT_FLOAT_EQ(quads[i].tx, 10 + 2 * (pens[i] + 1));
    EXPECT_FLOAT_EQ(quads[i].ty, 20 + 3 * 2);
  }
  EXPECT_TRUE(driver->log.empty()) << "no texture of a glyph's own";

  // 40 pixels wide does not fit a 16-texel layer: it is drawn by itself, in
  // its place between the text before and after it.
  auto frame = std::make_shared<CountingFrame>();
  frame->page = driver->pages[0];
  driver->frame_result = frame;
  DrawString("aWb", 0, 0);
  EXPECT_EQ(driver->pages[0]->draws.size(), 3u);
  EXPECT_EQ(frame->draws_before, 2u);
  ASSERT_EQ(driver->log.size(), 1u);
  EXPECT_EQ(driver->log[0], "CreateFrame 0");
  SetDrawFont(nullptr);
}

}  // namespace
