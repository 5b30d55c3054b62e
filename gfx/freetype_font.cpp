#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gfx/font.h"
#include "gfx/pixmap.h"
#include "platform/stream.h"

namespace {

// One library for the whole program, made on first use; null when FreeType
// cannot start.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return static_cast<FT_Library>(nullptr);
    return lib;
  }();
  return library;
}

FT_Face FaceOf(const TFreeTypeFont& font) {
  return static_cast<FT_Face>(font._ft_face);
}

// The whole stream in memory; empty when it cannot be opened or holds nothing.
std::vector<unsigned char> ReadWhole(const std::string& url) {
  std::vector<unsigned char> bytes;
  const auto stream = OpenStream(url, 1, 0);
  if (!stream) return bytes;
  constexpr int kChunk = 64 * 1024;
  for (;;) {
    const std::size_t at = bytes.size();
    bytes.resize(at + kChunk);
    const int got = stream->Read(bytes.data() + at, kChunk);
    bytes.resize(at + static_cast<std::size_t>(std::max(got, 0)));
    if (got <= 0) break;
  }
  stream->Close();
  return bytes;
}

// A8 coverage from a rendered glyph bitmap (8-bit grey or 1-bit mono); null
// for any other pixel mode.
std::shared_ptr<TPixmap> CoverageOf(const FT_Bitmap& bitmap) {
  const int w = static_cast<int>(bitmap.width);
  const int h = static_cast<int>(bitmap.rows);
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
    return nullptr;
  // A broken bitmap font can give a glyph a size but no rows to go with it.
  const long row_bytes = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? w : (w + 7) / 8;
  if (!bitmap.buffer || std::labs(bitmap.pitch) < row_bytes) return nullptr;
  auto pixmap = TPixmap::Create(w, h, PIX_A8, 4);
  const int pitch = bitmap.pitch;
  for (int r = 0; r < h; ++r) {
    // A negative pitch means the buffer starts with the bottom row.
    const unsigned char* src =
        pitch >= 0 ? bitmap.buffer + static_cast<std::ptrdiff_t>(r) * pitch
                   : bitmap.buffer + static_cast<std::ptrdiff_t>(h - 1 - r) * -pitch;
    unsigned char* dst = pixmap->PixelPtr(0, r);
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::memcpy(dst, src, static_cast<std::size_t>(w));
    } else {
      for (int x = 0; x < w; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
  }
  return pixmap;
}

// A copy with one clear pixel on every side, so filtering finds transparent
// texels around the glyph instead of smearing its edge.
std::shared_ptr<TPixmap> WithBorder(const TPixmap& pixmap) {
  auto bordered = TPixmap::Create(pixmap.width + 2, pixmap.height + 2, PIX_A8, 4);
  bordered->ClearPixels(0);
  bordered->Paste(pixmap, 1, 1);
  return bordered;
}

// No sane glyph is this many times its em size across; a broken font can
// scale an outline to tens of thousands of pixels.
constexpr long kMaxGlyphEms = 16;

bool FitsFace(FT_Face face, long width, long height) {
  const long em = std::max<long>({face->size->metrics.x_ppem, face->size->metrics.y_ppem, 4});
  const long limit = em * kMaxGlyphEms;
  return width <= limit && height <= limit;
}

// Loads glyph `index` and renders it, refusing any whose outline or bitmap
// would be far larger than the face's size.
bool RenderGlyph(FT_Face face, FT_UInt index) {
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return false;
  const FT_GlyphSlot g = face->glyph;
  if (g->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&g->outline, &box);
    // 26.6 fixed point; the subtraction cannot overflow for FreeType's coordinates.
    if (!FitsFace(face, (box.xMax - box.xMin) >> 6, (box.yMax - box.yMin) >> 6)) return false;
  }
  if (g->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) != 0)
    return false;
  return FitsFace(face, static_cast<long>(g->bitmap.width), static_cast<long>(g->bitmap.rows));
}

}  // namespace

void TFreeTypeGlyph::GetRect(int& x, int& y, int& w, int& h) {
  x = _x;
  y = _y;
  w = _w;
  h = _h;
}

std::shared_ptr<TFreeTypeFont> TFreeTypeFont::Load(const std::string& source, int size, int style) {
  FT_Library library = Library();
  if (!library) return nullptr;

  auto font = std::make_shared<TFreeTypeFont>();
  FT_Face face = nullptr;
  if (source.find("::", 1) != std::string::npos) {
    font->_buf = ReadWhole(source);
    if (font->_buf.empty()) return nullptr;
    if (FT_New_Memory_Face(library, font->_buf.data(), static_cast<FT_Long>(font->_buf.size()), 0,
                           &face) != 0)
      return nullptr;
  } else if (FT_New_Face(library, source.c_str(), 0, &face) != 0) {
    return nullptr;
  }
  font->_ft_face = face;  // released by the destructor from here on

  int height = size;
  while (height > 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height)) != 0) --height;
  if (height <= 0) return nullptr;

  const FT_Size_Metrics& metrics = face->size->metrics;
  font->_style = style;
  font->_height = static_cast<int>(metrics.height >> 6);
  font->_ascend = static_cast<int>(metrics.ascender >> 6);
  font->_descend = static_cast<int>(metrics.descender >> 6);
  font->_glyphs.resize(static_cast<std::size_t>(std::max<FT_Long>(face->num_glyphs, 0)));
  return font;
}

TFreeTypeFont::~TFreeTypeFont() {
  if (_ft_face) FT_Done_Face(FaceOf(*this));
}

int TFreeTypeFont::CharToGlyph(int code) {
  return static_cast<int>(FT_Get_Char_Index(FaceOf(*this), static_cast<FT_ULong>(code))) - 1;
}

std::shared_ptr<TGlyph> TFreeTypeFont::LoadGlyph(int index) {
  if (index < 0 || index >= CountGlyphs()) return nullptr;
  auto& slot = _glyphs[static_cast<std::size_t>(index)];
  if (slot) return slot;

  // A glyph FreeType cannot render, or one far too big, stays cached empty:
  // no pixels, advance 0.
  slot = std::make_shared<TFreeTypeGlyph>();
  FT_Face face = FaceOf(*this);
  ++_rendered;
  if (!RenderGlyph(face, static_cast<FT_UInt>(index + 1))) return slot;

  const FT_GlyphSlot g = face->glyph;
  slot->_x = g->bitmap_left;
  slot->_y = _ascend - g->bitmap_top;
  slot->_w = static_cast<int>(g->bitmap.width);
  slot->_h = static_cast<int>(g->bitmap.rows);
  slot->_advance = static_cast<float>(g->advance.x >> 6);
  if (slot->_w == 0 || slot->_h == 0) return slot;

  auto pixels = CoverageOf(g->bitmap);
  if (!pixels) return slot;
  if (_style & FONT_SMOOTH) {
    slot->_x -= 1;
    slot->_y -= 1;
    slot->_w += 2;
    slot->_h += 2;
    pixels = WithBorder(*pixels);
  }
  slot->_pixmap = std::move(pixels);
  return slot;
}

std::shared_ptr<TFont> TFreeTypeFontLoader::LoadFont(const std::string& source, int size,
                                                     int style) {
  if (source.empty()) return nullptr;
  return TFreeTypeFont::Load(source, size, style);
}
