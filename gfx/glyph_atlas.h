#pragma once
// Glyph atlas: the glyphs of one image font packed into a few textures
// (pages), so that a string is drawn with one texture and one draw.
//
// A glyph alone is a power-of-two texture, clamped at its edges, mipmapped by
// halving. In a mipmapped font its cell in a 2D page holds, at every mip level
// up to kAtlasExactLevels - 1, exactly that level of the glyph's own texture,
// framed by a gutter that repeats the edge texels the way clamping would.
// Cells start on multiples of the gutter, so level k of a cell lies on whole
// texels of level k of the page; deeper levels are close, not exact. The
// cell's offset in the page changes how texture coordinates round, by a unit
// of filter weight at most.
//
// An unmipmapped font (sampled nearest) cannot afford that: a rounding there
// moves a whole texel. Its page is a stack of layers (a 3D texture), a glyph
// to a layer at the layer's top-left, so its texture coordinates differ from
// the glyph's own by a power of two only and round the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TPixmap;
class TImage;

// A mip level is exact in the atlas up to this many levels (gutter 2^(n-1)).
constexpr int kAtlasExactLevels = 3;

// One textured quad, mapped like TImageFrame::Draw: the local rectangle
// (x0, y0)-(x1, y1) through the current matrix, translated by (tx, ty).
struct TAtlasQuad {
  float x0, y0, x1, y1, tx, ty;
  float u0, v0, u1, v1;
  float r;  // layer coordinate of a layered page
};

// A page in the current back end: a texture of width x height texels (all mip
// levels when the image flags ask for them), or a stack of `layers` such
// (never mipmapped), filled a cell at a time.
class TAtlasPage {
 public:
  virtual ~TAtlasPage() = default;
  // RGBA pixels into mip level `level`, top-left at (x, y) of that level, on
  // `layer` of a layered page (0 otherwise).
  virtual void Upload(int level, int x, int y, int layer, const TPixmap& pixels) = 0;
  // All quads in one draw with the current colour, blend and matrix.
  virtual void DrawQuads(const TAtlasQuad* quads, std::size_t count) = 0;
};

struct TAtlasCell {
  int page = -1;  // -1: not placed yet; -2: does not fit a page
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0, r = 0;
};

class TGlyphAtlas {
 public:
  // `image_flags` as the font's glyph images; `line_height` sizes the pages.
  TGlyphAtlas(int image_flags, int line_height);

  // The cell of glyph `index` drawn from `image`, placed and uploaded on
  // first use. Null when it cannot be placed (no back end for pages, or the
  // glyph is larger than a page): draw that glyph alone.
  const TAtlasCell* Place(int index, const TImage& image);
  TAtlasPage& Page(int page) { return *pages_[static_cast<std::size_t>(page)]; }

  bool Layered() const { return layers_ > 0; }
  // Size of a page (or of a layer) in texels.
  int PageWidth() const { return page_w_; }
  int PageHeight() const { return page_h_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // The graphics sequence the pages were made under.
  int seq = 0;

 private:
  bool NewPage();
  bool Reserve(int w, int h, int& x, int& y);
  void Fill(TAtlasPage& page, int x, int y, int w, int h, const TPixmap& pixels);

  int flags_;
  int levels_ = 1;  // mip levels of a page
  int gutter_ = 0;  // texels of gutter around a cell at level 0
  int page_w_ = 0, page_h_ = 0;
  int layers_ = 0;  // layers of a layered page; 0 for 2D pages
  std::vector<std::shared_ptr<TAtlasPage>> pages_;
  std::vector<TAtlasCell> cells_;                // by glyph index, grown on demand
  bool no_pages_ = false;                        // the back end made none: stop asking
  int shelf_x_ = 0, shelf_y_ = 0, shelf_h_ = 0;  // packing on the last 2D page
  int next_layer_ = 0;                           // on the last layered page
};
