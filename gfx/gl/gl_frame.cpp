/*
 * Stores a frame as a list of draws and their vertices; each draw carries clipped pixel bounds and
 * a hash of what decides its pixels. A cell map folds, cell by cell, the hashes of every draw
 * touching that cell in recorded order. Comparing two maps gives the changed cells as rectangles.
 * GLMergeNearbyRects then joins rectangles where the waste is smaller than the cost of another
 * pass. Texture ids come from a running counter.
 */
#include "gfx/gl/gl_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint64_t kPrime = 0x100000001b3ull;

uint64_t Mix(uint64_t hash, uint64_t value) {
  // The value is spread before it is folded in, and the fold runs in order, so each cell's value
  // follows the sequence of draws.
  hash ^= value * 0x9e3779b97f4a7c15ull;
  hash = (hash << 27) | (hash >> 37);
  return hash * kPrime + 0x632be59bd9b4e019ull;
}

uint64_t HashWords(const void* bytes, std::size_t n, uint64_t hash) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  // Whole 8-byte words are read through memcpy, so no alignment is needed; 12 bytes make one word
  // and then four single bytes.
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    hash = Mix(hash, word);
  }
  for (; n > 0; --n, ++p) hash = Mix(hash, *p);
  return hash;
}

int FloorToInt(float v) {
  return static_cast<int>(std::floor(v));
}

}  // namespace

TGLRect TGLRect::Intersect(const TGLRect& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
          std::min(bottom, o.bottom)};
}

uint64_t GLNewTextureId() {
  static uint64_t last = 0;
  // The first id is 1, and each call gives a new one.
  return ++last;
}

uint64_t GLHashBytes(const void* bytes, std::size_t n, uint64_t hash) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  // The seed is passed in, so calls chain; DrawPixmap hashes row after row this way.
  for (std::size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * kPrime;
  return hash;
}

void TGLFrame::Add(TGLDraw draw, const TGLVertex* v, std::size_t count, float margin,
                   const TGLRect& surface, uint64_t extra_hash) {
  const TGLRect limit = draw.scissor.Intersect(surface);
  if (draw.kind == TGLDrawKind::kClear) {
    // A clear covers its whole scissor inside the surface.
    draw.bounds = limit;
  } else if (count > 0) {
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (std::size_t i = 1; i < count; ++i) {
      x0 = std::min(x0, v[i].x);
      x1 = std::max(x1, v[i].x);
      y0 = std::min(y0, v[i].y);
      y1 = std::max(y1, v[i].y);
    }
    draw.crosses =
        x0 < surface.left || y0 < surface.top || x1 > surface.right || y1 > surface.bottom;
    // Anything not a plain number may land anywhere.
    if (std::fabs(x0) < 1e7f && std::fabs(x1) < 1e7f && std::fabs(y0) < 1e7f &&
        std::fabs(y1) < 1e7f) {
      // For example, a point at (3.5, 4.5) with margin 1 gives {2, 3, 5, 6}. Right and bottom are
      // exclusive.
      draw.bounds = TGLRect{FloorToInt(x0 - margin), FloorToInt(y0 - margin),
                            FloorToInt(x1 + margin) + 1, FloorToInt(y1 + margin) + 1}
                        .Intersect(limit);
    } else {
      draw.bounds = limit;
    }
  }
  // first indexes this draw's vertices in the shared vertex array.
  draw.first = static_cast<uint32_t>(vertices.size());
  draw.count = static_cast<uint32_t>(count);
  uint64_t hash = Mix(0x84222325cbf29ce4ull, extra_hash);
  const uint32_t head[] = {static_cast<uint32_t>(draw.kind), draw.blend, draw.count,
                           static_cast<uint32_t>(draw.texture.version)};
  hash = HashWords(head, sizeof head, hash);
  hash = HashWords(draw.color, sizeof draw.color, hash);
  hash = HashWords(&draw.line_width, sizeof draw.line_width, hash);
  hash = HashWords(&draw.scissor, sizeof draw.scissor, hash);
  hash = Mix(hash, draw.texture.id);
  hash = Mix(hash, draw.crosses);
  hash = HashWords(v, count * sizeof(TGLVertex), hash);
  draw.hash = hash;
  vertices.insert(vertices.end(), v, v + count);
  draws.push_back(draw);
}

void TGLFrame::Hold(std::shared_ptr<const void> object) {
  // Only an owner equal to the last one held is skipped; earlier duplicates are kept.
  if (!held.empty() && held.back() == object) return;
  held.push_back(std::move(object));
}

void TGLFrame::Clear() {
  draws.clear();
  vertices.clear();
  pixmaps.clear();
  held.clear();
  // With sent at 0, the next frame starts with nothing painted.
  sent = 0;
}

void TGLCellMap::Build(const TGLFrame& frame, int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  columns_ = (width_ + kCellSize - 1) / kCellSize;
  rows_ = (height_ + kCellSize - 1) / kCellSize;
  // Each cell starts at 0; cells that no draw touches stay 0 in both maps.
  cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
  for (const TGLDraw& d : frame.draws) {
    if (d.bounds.Empty()) continue;
    const int c0 = std::clamp(d.bounds.left / kCellSize, 0, columns_ - 1);
    // Right and bottom are exclusive, so 1 is subtracted before dividing; a right edge of exactly
    // kCellSize stays in column 0.
    const int c1 = std::clamp((d.bounds.right - 1) / kCellSize, 0, columns_ - 1);
    const int r0 = std::clamp(d.bounds.top / kCellSize, 0, rows_ - 1);
    const int r1 = std::clamp((d.bounds.bottom - 1) / kCellSize, 0, rows_ - 1);
    for (int r = r0; r <= r1; ++r) {
      uint64_t* row = &cells_[static_cast<std::size_t>(r) * columns_];
      for (int c = c0; c <= c1; ++c) row[c] = Mix(row[c], d.hash);
    }
  }
}

std::vector<TGLRect> TGLCellMap::Damage(const TGLCellMap& last) const {
  std::vector<TGLRect> rects;
  if (columns_ == 0) return rects;
  // A change of size damages the whole surface.
  if (last.width_ != width_ || last.height_ != height_ || last.columns_ != columns_) {
    rects.push_back({0, 0, width_, height_});
    return rects;
  }
  std::vector<unsigned char> marked(cells_.size());
  for (std::size_t i = 0; i < cells_.size(); ++i) marked[i] = cells_[i] != last.cells_[i];
  // Runs of marked cells along each band of rows, a band grown down while the
  // next has the same runs.
  int r = 0;
  while (r < rows_) {
    const auto band = marked.begin() + static_cast<std::ptrdiff_t>(r) * columns_;
    int r_end = r + 1;
    // band + (r_end - r) * columns_ is row r_end. Rows 0 and 1 both marked in columns 2 and 3 give
    // one rectangle two rows tall.
    while (r_end < rows_ && std::equal(band, band + columns_, band + (r_end - r) * columns_))
      ++r_end;
    const int y0 = r * kCellSize, y1 = std::min(height_, r_end * kCellSize);
    for (int c = 0; c < columns_;) {
      if (!band[c]) {
        ++c;
        continue;
      }
      int c_end = c + 1;
      while (c_end < columns_ && band[c_end]) ++c_end;
      rects.push_back({c * kCellSize, y0, std::min(width_, c_end * kCellSize), y1});
      c = c_end;
    }
    r = r_end;
  }
  return rects;
}

namespace {

TGLRect Bound(const TGLRect& a, const TGLRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

std::vector<TGLRect> GLMergeNearbyRects(std::vector<TGLRect> rects, int pass_cost) {
  // Pairs are weighed against each other, so a frame of very many scattered
  // rectangles (no game frame comes near) is taken as their bounds at once.
  constexpr std::size_t kWeighedAtMost = 64;
  // The fallback returns one rectangle bounding them all; empty input skips both paths and returns
  // empty.
  if (rects.size() > kWeighedAtMost) {
    TGLRect all = rects.front();
    for (const TGLRect& r : rects) all = Bound(all, r);
    return {all};
  }
  for (;;) {
    std::size_t best_i = 0, best_j = 0;
    // Only a union adding fewer than pass_cost pixels is taken. Two 10 by 10 rectangles 10 pixels
    // apart on the same rows add 100 and merge; overlapping ones add a negative amount.
    long best_added = pass_cost;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long added =
            static_cast<long>(Bound(rects[i], rects[j]).Area()) - rects[i].Area() - rects[j].Area();
        if (added < best_added) {
          best_added = added;
          best_i = i;
          best_j = j;
        }
      }
    }
    // Fewer than two rectangles also end here, since best_added stays at pass_cost.
    if (best_added >= pass_cost) return rects;
    TGLRect merged = Bound(rects[best_i], rects[best_j]);
    // j is greater than i, so erasing j first keeps index i valid.
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best_j));
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best_i));
    // What the union now overlaps goes into it too, so no pixel is painted
    // twice (a blended draw painted twice would show).
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t k = 0; k < rects.size();) {
        if (rects[k].Intersect(merged).Empty()) {
          ++k;
          continue;
        }
        merged = Bound(merged, rects[k]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(k));
        grew = true;
      }
    }
    // The merged rectangle rejoins the list and is weighed again in the next round.
    rects.push_back(merged);
  }
}
