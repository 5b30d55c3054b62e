/*
 * Turns source fonts into per-glyph images and draws UTF-8 text with them. A chain of loaders,
 * with the FreeType loader at its tail, supplies the source font for TImageFont::Load. Glyphs are
 * then fetched from that source by index on first use, cached in _glyphs, and each made into a
 * TImage once. Draw places every glyph in the font's atlas and batches the quads by atlas page,
 * falling back to a glyph's own image when it cannot be placed. The free functions at the end act
 * on the current drawing state's font, or on the built-in 8x16 font.
 */
#include "gfx/font.h"

#include <algorithm>

#include "gfx/default_font_table.h"
#include "gfx/draw2d.h"
#include "gfx/glyph_atlas.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "platform/numeric.h"
#include "platform/utf8.h"

namespace {

// The built-in font covers codes 32 through 127, one glyph per code, so code 65 maps to glyph
// index 33.
constexpr int kFirstDefaultChar = 32;
constexpr int kDefaultGlyphs = 96;
constexpr int kDefaultGlyphWidth = 8;
constexpr int kDefaultGlyphHeight = 16;

// A function-local static, so the head is constructed on first use whatever the order of static
// initialisation.
std::shared_ptr<TFontLoader>& LoaderHead() {
  static std::shared_ptr<TFontLoader> head;
  return head;
}

// The font the front end works with: the drawing state's, or the built-in
// one when no drawing state is current (measuring needs no screen).
std::shared_ptr<TImageFont> CurrentFont() {
  const auto graphics = TDraw2DGraphics::Current();
  if (graphics && graphics->image_font) return graphics->image_font;
  return DefaultFont();
}

}  // namespace

namespace {

// A loader already in the chain is left where it is, so registering it twice cannot close a cycle
// through _succ; otherwise it becomes the new head and is asked first.
void LinkLoader(const std::shared_ptr<TFontLoader>& loader) {
  auto& head = LoaderHead();
  for (auto it = head; it; it = it->_succ)
    if (it == loader) return;
  loader->_succ = head;
  head = loader;
}

// FreeType is linked before anything else, so that loaders registered by the
// program always come ahead of it.
void LinkBuiltInLoaders() {
  // The lambda runs only on the first call; later calls find the static already set.
  static const bool linked = [] {
    LinkLoader(std::make_shared<TFreeTypeFontLoader>());
    return true;
  }();
  (void)linked;
}

}  // namespace

// A null loader is ignored; the built-in loader is linked first, so it stays behind every loader
// registered here.
void RegisterFontLoader(const std::shared_ptr<TFontLoader>& loader) {
  if (!loader) return;
  LinkBuiltInLoaders();
  LinkLoader(loader);
}

std::shared_ptr<TFontLoader> FontLoaders() {
  LinkBuiltInLoaders();
  return LoaderHead();
}

void TImageGlyph::GetRect(int& x, int& y, int& w, int& h) {
  x = _x;
  y = _y;
  w = _w;
  h = _h;
}

// Loaders are tried from the head and the first source font returned wins. The glyph vector is
// only sized here to the source's glyph count, with a negative count giving an empty font;
// LoadImageGlyph fills the slots. FONT_SMOOTH makes the glyph images filtered and mipmapped.
std::shared_ptr<TImageFont> TImageFont::Load(const std::string& source, int size, int style) {
  for (auto loader = FontLoaders(); loader; loader = loader->_succ) {
    auto src = loader->LoadFont(source, size, style);
    if (!src) continue;
    auto font = std::make_shared<TImageFont>();
    font->_glyphs.resize(static_cast<std::size_t>(std::max(0, src->CountGlyphs())));
    font->_imageFlags = (style & FONT_SMOOTH) ? IMAGE_FILTERED | IMAGE_MIPMAPPED : 0;
    font->_src_font = std::move(src);
    return font;
  }
  return nullptr;
}

std::shared_ptr<TImageFont> TImageFont::CreateDefault() {
  const auto table = DefaultFontTable();
  // One sheet holds all 96 glyphs side by side, 768 by 16 pixels.
  auto sheet =
      TPixmap::Create(kDefaultGlyphs * kDefaultGlyphWidth, kDefaultGlyphHeight, PIX_RGBA8888, 4);
  for (int row = 0; row < kDefaultGlyphHeight; ++row) {
    for (int glyph = 0; glyph < kDefaultGlyphs; ++glyph) {
      // The table runs row by row across all glyphs, one entry per glyph per row; bit k is the
      // pixel in column k, lit pixels are written opaque white and the rest fully clear.
      const unsigned bits = table[row * kDefaultGlyphs + glyph];
      for (int k = 0; k < kDefaultGlyphWidth; ++k)
        sheet->WritePixel(glyph * kDefaultGlyphWidth + k, row, (bits >> k) & 1 ? 0xFFFFFFFFu : 0u);
    }
  }

  auto font = std::make_shared<TImageFont>();
  font->_glyphs.resize(kDefaultGlyphs);
  // Every built-in glyph keeps offset 0,0 and advances its full 8-pixel width; each cell is copied
  // out of the sheet and becomes an unfiltered image.
  for (int g = 0; g < kDefaultGlyphs; ++g) {
    auto glyph = std::make_shared<TImageGlyph>();
    glyph->_advance = static_cast<float>(kDefaultGlyphWidth);
    glyph->_w = kDefaultGlyphWidth;
    glyph->_h = kDefaultGlyphHeight;
    auto cell = sheet->Window(g * kDefaultGlyphWidth, 0, kDefaultGlyphWidth, kDefaultGlyphHeight);
    glyph->_image = TImage::Load(cell->Copy(), 0, 0, 0, 0);
    font->_glyphs[static_cast<std::size_t>(g)] = std::move(glyph);
  }
  return font;
}

std::shared_ptr<TImageFont> DefaultFont() {
  static const std::shared_ptr<TImageFont> font = TImageFont::CreateDefault();
  return font;
}

int TImageFont::Style() {
  return _src_font ? _src_font->Style() : 0;
}

// Without a source font the height is the built-in glyph height, 16.
int TImageFont::Height() {
  return _src_font ? _src_font->Height() : kDefaultGlyphHeight;
}

int TImageFont::CharToGlyph(int code) {
  if (_src_font) return _src_font->CharToGlyph(code);
  // Outside 32..127 the built-in font has no glyph.
  if (code < kFirstDefaultChar || code >= kFirstDefaultChar + kDefaultGlyphs) return -1;
  return code - kFirstDefaultChar;
}

std::shared_ptr<TGlyph> TImageFont::LoadGlyph(int index) {
  return LoadImageGlyph(index);
}

// An index outside the vector gives null. Otherwise the slot is filled once, even when the source
// has no glyph or no pixels, so such a glyph stays cached as empty (no image, advance 0) and is
// not asked for again.
std::shared_ptr<TImageGlyph> TImageFont::LoadImageGlyph(int index) {
  if (index < 0 || index >= CountGlyphs()) return nullptr;
  auto& slot = _glyphs[static_cast<std::size_t>(index)];
  if (slot) return slot;

  slot = std::make_shared<TImageGlyph>();
  if (!_src_font) return slot;
  const auto src = _src_font->LoadGlyph(index);
  if (!src) return slot;
  slot->_advance = src->Advance();
  src->GetRect(slot->_x, slot->_y, slot->_w, slot->_h);
  // The source pixels are copied, then made into an image with the font's flags.
  if (const auto pixels = src->Pixels())
    slot->_image = TImage::Load(pixels->Copy(), _imageFlags, 0, 0, 0);
  return slot;
}

void TImageFont::Draw(std::string_view text, float x, float y, float ix, float iy, float jx,
                      float jy) {
  // The atlas records a graphics sequence number; when it no longer matches, a fresh atlas is
  // built from the font's image flags and Height().
  if (!_atlas || _atlas->seq != GraphicsSeq())
    _atlas = std::make_shared<TGlyphAtlas>(_imageFlags, Height());
  std::vector<TAtlasQuad> batch;
  TAtlasPage* batch_page = nullptr;
  // Draws the quads gathered for one page and empties the batch. It runs when the page changes,
  // before any glyph drawn on its own and at the end, so glyphs keep their drawing order.
  auto flush = [&] {
    if (batch_page) batch_page->DrawQuads(batch.data(), batch.size());
    batch.clear();
    batch_page = nullptr;
  };
  while (!text.empty()) {
    // NextUtf8Char consumes from text; a character the font lacks is skipped without moving the
    // pen.
    const int index = CharToGlyph(static_cast<int>(NextUtf8Char(text)));
    if (index < 0) continue;
    const auto glyph = LoadImageGlyph(index);
    if (!glyph) continue;
    if (const auto& image = glyph->_image) {
      const auto gx = static_cast<float>(glyph->_x);
      const auto gy = static_cast<float>(glyph->_y);
      // The glyph's offset from the pen is turned by the matrix: local (gx, gy) maps to (gx*ix +
      // gy*iy, gx*jx + gy*jy).
      const float tx = x + gx * ix + gy * iy, ty = y + gx * jx + gy * jy;
      const auto w = static_cast<float>(image->width), h = static_cast<float>(image->height);
      // Each quad spans local 0,0 to w,h at the turned position and carries the cell's texture
      // coordinates and r.
      if (const TAtlasCell* cell = _atlas->Place(index, *image)) {
        TAtlasPage* page = &_atlas->Page(cell->page);
        if (page != batch_page) flush();
        batch_page = page;
        batch.push_back(
            {0.0f, 0.0f, w, h, tx, ty, cell->u0, cell->v0, cell->u1, cell->v1, cell->r});
      } else if (const auto frame = image->Frame(0)) {
        // Too large for a page, or no atlas in this back end.
        flush();
        frame->Draw(0.0f, 0.0f, w, h, tx, ty);
      }
    }
    // A glyph without an image still moves the pen, along the matrix's x axis (ix, jx).
    x += ix * glyph->_advance;
    y += jx * glyph->_advance;
  }
  flush();
}

std::shared_ptr<TImageFont> LoadImageFont(const std::string& source, int size, int style) {
  return TImageFont::Load(source, size, style);
}

// Without a current drawing state this does nothing; null brings back the built-in font.
void SetDrawFont(const std::shared_ptr<TImageFont>& font) {
  const auto graphics = TDraw2DGraphics::Current();
  if (!graphics) return;
  graphics->image_font = font ? font : DefaultFont();
}

std::shared_ptr<TImageFont> GetDrawFont() {
  return CurrentFont();
}

void DrawString(std::string_view text, float x, float y) {
  const auto g = TDraw2DGraphics::Current();
  if (!g) return;
  const auto font = g->image_font ? g->image_font : DefaultFont();
  // Unlike images, text is placed by the drawing handle (stored negated).
  const float hx = g->handle_x;
  const float hy = g->handle_y;
  // The handle offset is turned by the matrix before being added to the origin and position, so
  // the text keeps its place under rotation and scale.
  font->Draw(text, x + g->origin_x + hx * g->tform_ix + hy * g->tform_iy,
             y + g->origin_y + hx * g->tform_jx + hy * g->tform_jy, g->tform_ix, g->tform_iy,
             g->tform_jx, g->tform_jy);
}

int MeasureTextWidth(std::string_view text) {
  const auto font = CurrentFont();
  int width = 0;
  while (!text.empty()) {
    const int index = font->CharToGlyph(static_cast<int>(NextUtf8Char(text)));
    if (index < 0) continue;
    const auto glyph = font->LoadGlyph(index);
    // The fraction is dropped after each addition, so two advances of 7.5 give 7 and then 14, not
    // 15.
    if (glyph) width = TruncateToInt(static_cast<float>(width) + glyph->Advance());
  }
  return width;
}

int FontLineHeight(std::string_view) {
  return CurrentFont()->Height();
}

std::string ShowableText(std::string_view text) {
  const auto font = CurrentFont();
  // The substitute is chosen once per call, from what the current font can show.
  const char32_t substitute = font->CharToGlyph(kReplacementChar) >= 0 ? kReplacementChar : '?';
  std::string shown;
  while (!text.empty()) {
    const char32_t c = NextUtf8Char(text);
    if (font->CharToGlyph(static_cast<int>(c)) >= 0) {
      AppendUtf8(shown, c);
    } else if (!IsCombiningMark(c)) {
      AppendUtf8(shown, substitute);
    }
  }
  return shown;
}
