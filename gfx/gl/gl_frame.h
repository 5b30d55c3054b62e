#pragma once
// A frame as the 2D driver records it: every draw with the state its pixels
// depend on, its geometry and the pixels it may touch. Nothing reaches GL
// until the frame is painted.
//
// Frames are compared in coarse cells: each cell folds in, in order, every
// draw that may touch it. A cell whose fold is the same as in the last
// painted frame already holds the right pixels on a surface that keeps them;
// the others are the damage, repainted by drawing again every draw that
// touches them, in order, scissored to them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TPixmap;

// Surface pixels, y down, right and bottom exclusive.
struct TGLRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  TGLRect Intersect(const TGLRect& o) const;
  int Area() const { return Empty() ? 0 : (right - left) * (bottom - top); }
  bool operator==(const TGLRect&) const = default;
};

struct TGLVertex {
  float x = 0, y = 0;         // surface pixels, y down
  float u = 0, v = 0, r = 0;  // texture coordinates (r: layer of a layered texture)
};

enum class TGLDrawKind : uint8_t {
  kClear,         // the scissor rectangle in `color`
  kPoint,         // one vertex
  kLine,          // two vertices
  kQuad,          // four vertices, untextured
  kPolygon,       // `count` vertices, convex
  kTexturedQuad,  // four vertices of a 2D texture, modulated by `color`
  kLayeredQuad,   // the same from a layered (3D) texture
  kRowRun,        // every other row of a span (scan lines): four vertices
  kPixels,        // pixmap `pixmap` copied with its top-left at vertex 0
};

// A texture as draws name it: its GL name, and an identity and content
// version that no other texture shares.
struct TGLTextureStamp {
  unsigned name = 0;
  uint64_t id = 0;
  uint32_t version = 0;
};

// A fresh identity for a texture.
uint64_t GLNewTextureId();

struct TGLDraw {
  TGLDrawKind kind = TGLDrawKind::kQuad;
  uint8_t blend = 0;
  uint8_t color[4] = {0, 0, 0, 0};  // the clear colour for kClear
  float line_width = 1.0f;
  TGLRect scissor;  // the viewport
  TGLTextureStamp texture;
  uint32_t first = 0, count = 0;  // vertices
  uint32_t pixmap = 0;            // kPixels: index into the frame's pixmaps
  TGLRect bounds;                 // pixels it may touch, within the scissor
  uint64_t hash = 0;              // of everything above but `first` and `bounds`
  // Whether a vertex lies outside the surface (GL clips such a draw).
  bool crosses = false;
};

class TGLFrame {
 public:
  std::vector<TGLDraw> draws;
  std::vector<TGLVertex> vertices;
  std::vector<std::shared_ptr<TPixmap>> pixmaps;
  // Textures the draws use, alive until the frame is painted even when their
  // owners let go (a name deleted and handed out again would draw the wrong
  // picture).
  std::vector<std::shared_ptr<const void>> held;
  // Draws already sent to the surface in full, in order (for a read-back).
  std::size_t sent = 0;

  // Appends `draw` with its vertices; its pixels lie within `margin` of
  // their bounds (more than the rasteriser's reach for points and lines).
  // `surface` is the whole surface.
  void Add(TGLDraw draw, const TGLVertex* vertices, std::size_t count, float margin,
           const TGLRect& surface, uint64_t extra_hash = 0);
  void Hold(std::shared_ptr<const void> object);
  void Clear();
};

// Which cells the draws of a frame touch, and in which order.
class TGLCellMap {
 public:
  static constexpr int kCellSize = 16;

  void Build(const TGLFrame& frame, int width, int height);
  // Rectangles covering every cell that differs from `last`'s (all of them
  // when the sizes differ), merged into runs along bands of rows.
  std::vector<TGLRect> Damage(const TGLCellMap& last) const;
  void Forget() { columns_ = rows_ = 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  std::vector<uint64_t> cells_;
};

// Fewer, larger rectangles covering `rects` (disjoint, as Damage gives
// them), still disjoint: two are painted as one where the pixels that adds
// come to less than `pass_cost`, what one pass over the draws and one copy
// to the window cost over their pixels alone.
std::vector<TGLRect> GLMergeNearbyRects(std::vector<TGLRect> rects, int pass_cost);

// FNV-1a, for stamping draws.
uint64_t GLHashBytes(const void* bytes, std::size_t n, uint64_t hash = 0xcbf29ce484222325ull);
