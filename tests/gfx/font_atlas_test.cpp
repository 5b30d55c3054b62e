// Text drawn from a font's glyph atlas must be the very picture that drawing
// each glyph from a texture of its own gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "assets/embedded_assets.h"
#include "gfx/font.h"
#include "gfx/glyph_atlas.h"
#include "gfx/image.h"
#include "gl_surface.h"
#include "platform/embedded_resources.h"

namespace {

std::string AllPrintable() {
  std::string s;
  for (int c = 32; c < 127; ++c) s += static_cast<char>(c);
  return s;
}

// The game's font, fresh (its atlas empty), as the game loads it.
std::shared_ptr<TImageFont> GameFont() {
  for (const EmbeddedAsset& a : EmbeddedAssets())
    if (std::string(a.name) == "font.ttf")
      RegisterEmbeddedResource(a.name, a.data, static_cast<int>(a.size()));
  return LoadImageFont("incbin::font.ttf", 28, FONT_SMOOTH);
}

// The built-in font's glyph images are shared by every copy; the atlas is not.
std::shared_ptr<TImageFont> BuiltInFont() {
  return std::make_shared<TImageFont>(*DefaultFont());
}

// Reference: each glyph drawn alone from its own texture.
void DrawGlyphByGlyph(TImageFont& font, const std::string& text, float x, float y) {
  auto* g = TDraw2DGraphics::Current().get();
  const float ix = g->tform_ix, iy = g->tform_iy, jx = g->tform_jx, jy = g->tform_jy;
  x += g->origin_x + g->handle_x * ix + g->handle_y * iy;
  y += g->origin_y + g->handle_x * jx + g->handle_y * jy;
  for (const char c : text) {
    const int index = font.CharToGlyph(static_cast<unsigned char>(c));
    if (index < 0) continue;
    const auto glyph = font.LoadImageGlyph(index);
    if (!glyph) continue;
    if (glyph->_image) {
      const auto gx = static_cast<float>(glyph->_x), gy = static_cast<float>(glyph->_y);
      glyph->_image->Frame(0)->Draw(0, 0, static_cast<float>(glyph->_image->width),
                                    static_cast<float>(glyph->_image->height),
                                    x + gx * ix + gy * iy, y + gx * jx + gy * jy);
    }
    x += ix * glyph->_advance;
    y += jx * glyph->_advance;
  }
}

struct Scene {
  const char* name;
  int blend;
  float rotation, scale_x, scale_y;
};

// Lines of text over a grey-blue ground, so blending shows; part of each line
// at a fractional position.
std::shared_ptr<TPixmap> DrawScene(TImageFont& font, const Scene& s, bool reference,
                                   const std::string& text) {
  SetClsColor(40, 60, 90);
  Cls();
  SetBlend(s.blend);
  SetTransform(s.rotation, s.scale_x, s.scale_y);
  SetDrawFont(std::shared_ptr<TImageFont>(&font, [](TImageFont*) {}));
  const float starts[][2] = {{3, 5}, {20.25f, 130.5f}, {-7.6f, 250.37f}, {61.5f, 361}};
  int n = 0;
  for (const auto& p : starts) {
    SetColor(250 - 40 * n, 200 + 15 * n, 60 + 50 * n);
    SetAlpha(n == 2 ? 0.6f : 1.0f);
    const std::string line = text.substr(static_cast<size_t>(n) * text.size() / 4);
    if (reference)
      DrawGlyphByGlyph(font, line, p[0], p[1]);
    else
      DrawString(line, p[0], p[1]);
    ++n;
  }
  SetDrawFont(nullptr);
  SetAlpha(1);
  SetTransform(0, 1, 1);
  return GrabPixmap(0, 0, 640, 480);
}

// Pixels that differ, and the largest difference of a channel.
struct Diff {
  int pixels = 0;
  int largest = 0;
};
Diff Compare(const TPixmap& a, const TPixmap& b) {
  Diff d;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint32_t p = a.ReadPixel(x, y), q = b.ReadPixel(x, y);
      if (p == q) continue;
      ++d.pixels;
      for (int shift = 0; shift < 24; shift += 8)
        d.largest = std::max(d.largest, std::abs(static_cast<int>((p >> shift) & 255) -
                                                 static_cast<int>((q >> shift) & 255)));
    }
  return d;
}

const Scene kScenes[] = {
    {"alpha, 1:1", BLEND_ALPHA, 0, 1, 1},
    {"mask, 1:1", BLEND_MASK, 0, 1, 1},
    {"light, 1:1", BLEND_LIGHT, 0, 1, 1},
    {"alpha, menu rows", BLEND_ALPHA, 0, 1.2f, 1.2f},
    {"alpha, lit menu row", BLEND_ALPHA, 0, 1.4f, 1.4f},
    {"mask, title", BLEND_MASK, 0, 2.6f, 3},
    {"light, growing", BLEND_LIGHT, 0, 2.0f, 2.0f},
    {"alpha, growing", BLEND_ALPHA, 0, 2.37f, 2.37f},
    {"alpha, turned", BLEND_ALPHA, 17, 1.3f, 0.9f},
    {"mask, turned", BLEND_MASK, -31, 1.1f, 1.6f},
    {"alpha, shrunk", BLEND_ALPHA, 0, 0.7f, 0.55f},
};

// A filtered font's cells sit at an offset in their page, so its texture
// coordinates round differently from the glyph's own texture: a unit of
// filter weight at most, on a few edge pixels (up to 35 seen in a scene of
// some 190 glyphs). The texels are the same (glyph_atlas_test.cpp).
struct Tolerance {
  int pixels;
  int channel;
};
constexpr Tolerance kExact{0, 0};
constexpr Tolerance kRounding{64, 1};

void ExpectSamePicture(TImageFont& font, const std::string& text, Tolerance tolerance) {
  for (const Scene& s : kScenes) {
    SCOPED_TRACE(s.name);
    const auto want = DrawScene(font, s, true, text);
    const auto got = DrawScene(font, s, false, text);
    const Diff d = Compare(*want, *got);
    EXPECT_LE(d.pixels, tolerance.pixels) << "largest channel difference " << d.largest;
    EXPECT_LE(d.largest, tolerance.channel) << d.pixels << " pixels differ";
  }
}

const std::string kText = AllPrintable() + AllPrintable();

TEST_F(GLSurfaceTest, AtlasTextIsTheGlyphByGlyphPicture) {
  const auto game = GameFont();
  ASSERT_TRUE(game) << "no font linked in";
  ExpectSamePicture(*game, kText, kRounding);
  ASSERT_TRUE(game->_atlas);
  EXPECT_EQ(game->_atlas->PageCount(), 1) << "the printable set fits one page";
  EXPECT_FALSE(game->_atlas->Layered());

  const auto built_in = BuiltInFont();
  ExpectSamePicture(*built_in, kText, kExact);
  EXPECT_TRUE(built_in->_atlas->Layered());
}

// Glyphs placed after the pages were first drawn from, and pages made anew
// after the graphics were reopened, give the same picture.
TEST_F(GLSurfaceTest, AtlasGrowsAndIsRebuiltAfterAReopen) {
  const struct {
    std::shared_ptr<TImageFont> font;
    Tolerance tolerance;
  } fonts[] = {{GameFont(), kRounding}, {BuiltInFont(), kExact}};
  for (const auto& f : fonts) {
    ASSERT_TRUE(f.font);
    ExpectSamePicture(*f.font, "Quasarok 3d", f.tolerance);
    ExpectSamePicture(*f.font, kText, f.tolerance);
    ExpectSamePicture(*f.font, "Quasarok 3d", f.tolerance);
  }

  const auto old_atlas = fonts[0].font->_atlas;
  ASSERT_TRUE(OpenGraphics(640, 480, 0, 0)) << GraphicsError();
  for (const auto& f : fonts) ExpectSamePicture(*f.font, kText, f.tolerance);
  EXPECT_NE(fonts[0].font->_atlas, old_atlas) << "pages made anew in the reopened graphics";
}

}  // namespace
