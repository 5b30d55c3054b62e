#include "gfx/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "gfx/draw2d.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "gfx/texture_pixmaps.h"

namespace {

// Room on a page for the printable ASCII set, if the glyphs are on average
// about two thirds as wide as the line is high.
constexpr int kCellsPerPage = 96;
// Pages of a large font stop at 1024 x 512 (2.7 MiB with the mip levels).
constexpr int kMaxPageSize = 1024;
constexpr int kLayersPerPage = 128;
constexpr int kLayeredPageBytes = 2 << 20;  // fewer layers for a large font

int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

int RoundUp(int n, int step) {
  return (n + step - 1) / step * step;
}

// The `w` x `h` texels from (x, y) of `level` extended past its edges the way
// clamping to the edge samples them.
std::shared_ptr<TPixmap> ClampedBlock(const TPixmap& level, int x, int y, int w, int h) {
  auto block = TPixmap::Create(w, h, PIX_RGBA8888, 4);
  for (int row = 0; row < h; ++row) {
    const int sy = std::clamp(y + row, 0, level.height - 1);
    uint8_t* out = block->PixelPtr(0, row);
    for (int col = 0; col < w; ++col, out += 4) {
      const int sx = std::clamp(x + col, 0, level.width - 1);
      std::memcpy(out, level.PixelPtr(sx, sy), 4);
    }
  }
  return block;
}

}  // namespace

TGlyphAtlas::TGlyphAtlas(int image_flags, int line_height)
    : seq(GraphicsSeq()), flags_(image_flags) {
  if (!(flags_ & IMAGE_MIPMAPPED)) {
    // A layer holds any glyph up to the line height both ways.
    page_w_ = page_h_ = NextPowerOfTwo(std::max(line_height, 1));
    layers_ = kLayersPerPage;
    while (layers_ > 1 && page_w_ * page_h_ * 4 * layers_ > kLayeredPageBytes) layers_ /= 2;
    return;
  }
  gutter_ = 1 << (kAtlasExactLevels - 1);
  const int height = std::max(line_height, 1);
  const int cell_h = RoundUp(height, gutter_) + 2 * gutter_;
  const int cell_w = RoundUp(height * 2 / 3, gutter_) + 2 * gutter_;
  // Twice as wide as high at most, widened first.
  page_w_ = page_h_ = 64;
  while (page_w_ < kMaxPageSize && page_w_ * page_h_ < kCellsPerPage * cell_w * cell_h) {
    if (page_w_ > page_h_)
      page_h_ *= 2;
    else
      page_w_ *= 2;
  }
  while ((std::max(page_w_, page_h_) >> (levels_ - 1)) > 1) ++levels_;
}

const TAtlasCell* TGlyphAtlas::Place(int index, const TImage& image) {
  if (index < 0) return nullptr;
  if (cells_.size() <= static_cast<std::size_t>(index))
    cells_.resize(static_cast<std::size_t>(index) + 1);
  TAtlasCell& cell = cells_[static_cast<std::size_t>(index)];
  if (cell.page >= 0) return &cell;
  if (cell.page == -2 || no_pages_) return nullptr;

  const TPixmap* pixels = image.pixmaps.empty() ? nullptr : image.pixmaps[0].get();
  if (!pixels || pixels->width <= 0 || pixels->height <= 0 || image.flags != flags_) {
    cell.page = -2;
    return nullptr;
  }
  const int a = pixels->width, b = pixels->height;
  const auto page_w = static_cast<float>(page_w_), page_h = static_cast<float>(page_h_);
  if (Layered()) {
    const int tex_w = NextPowerOfTwo(a), tex_h = NextPowerOfTwo(b);
    if (tex_w > page_w_ || tex_h > page_h_) {
      cell.page = -2;
      return nullptr;
    }
    if ((pages_.empty() || next_layer_ == layers_) && !NewPage()) return nullptr;
    const int layer = next_layer_++;
    const auto glyph = PadToTexture(*pixels, tex_w, tex_h);
    pages_.back()->Upload(0, 0, 0, layer, *ClampedBlock(*glyph, 0, 0, page_w_, page_h_));
    cell.u1 = static_cast<float>(a) / page_w;
    cell.v1 = static_cast<float>(b) / page_h;
    cell.r = (static_cast<float>(layer) + 0.5f) / static_cast<float>(layers_);
  } else {
    const int w = RoundUp(a, gutter_) + 2 * gutter_, h = RoundUp(b, gutter_) + 2 * gutter_;
    if (w > page_w_ || h > page_h_) {
      cell.page = -2;
      return nullptr;
    }
    int x = 0, y = 0;
    if (!Reserve(w, h, x, y)) return nullptr;
    Fill(*pages_.back(), x, y, w, h, *pixels);
    cell.u0 = static_cast<float>(x + gutter_) / page_w;
    cell.v0 = static_cast<float>(y + gutter_) / page_h;
    cell.u1 = static_cast<float>(x + gutter_ + a) / page_w;
    cell.v1 = static_cast<float>(y + gutter_ + b) / page_h;
  }
  cell.page = PageCount() - 1;
  return &cell;
}

bool TGlyphAtlas::NewPage() {
  const auto driver = CurrentDraw2DDriver();
  auto page = driver ? driver->CreateAtlasPage(page_w_, page_h_, layers_, flags_) : nullptr;
  if (!page) {
    no_pages_ = true;
    return false;
  }
  pages_.push_back(std::move(page));
  shelf_x_ = shelf_y_ = shelf_h_ = next_layer_ = 0;
  return true;
}

// Shelves, left to right and top to bottom; a new page when the last is full.
bool TGlyphAtlas::Reserve(int w, int h, int& x, int& y) {
  if (shelf_x_ + w > page_w_) {
    shelf_y_ += shelf_h_;
    shelf_x_ = shelf_h_ = 0;
  }
  if ((pages_.empty() || shelf_y_ + h > page_h_) && !NewPage()) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += w;
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

// Every level of the cell from the same level of the glyph's own texture.
void TGlyphAtlas::Fill(TAtlasPage& page, int x, int y, int w, int h, const TPixmap& pixels) {
  auto level = PadToTexture(pixels, NextPowerOfTwo(pixels.width), NextPowerOfTwo(pixels.height));
  for (int k = 0; k < levels_; ++k) {
    const int x0 = x >> k, y0 = y >> k, x1 = (x + w) >> k, y1 = (y + h) >> k;
    if (x1 > x0 && y1 > y0) {
      const int gx = (x + gutter_) >> k, gy = (y + gutter_) >> k;
      page.Upload(k, x0, y0, 0, *ClampedBlock(*level, x0 - gx, y0 - gy, x1 - x0, y1 - y0));
    }
    // The glyph's own chain ends at 1 x 1; the page's goes on with it. Levels
    // on which the cell covers no whole texel keep the page's zeros.
    if (auto next = NextMipLevel(*level)) level = std::move(next);
  }
}
