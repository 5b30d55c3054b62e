/*
 * Tests whether transformed shapes overlap at the pixel level. BuildQuad maps a shape's rectangle
 * through a 2 x 2 transform into a four-vertex TQuad that carries x, y, u, v per corner and an
 * optional alpha mask. TestShapeQuad checks that probe against the quads kept in 32 singly linked
 * layers, then copies it into the layers it is asked to write. Each candidate pair is first
 * rejected by bounding boxes; otherwise both quads are rasterised together scanline by scanline,
 * and the first pixel solid in both ends the test. Quads are recycled through a free pool, and all
 * of this lives in one function-local static state.
 */
#include "gfx/shape_overlap.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gfx/pixmap.h"
#include "platform/numeric.h"

// Vertices are stored as x, y, u, v in argument order, with texture corners (0,0), (1,0), (1,1),
// (0,1). The bounding box is refreshed so that QuadsIntersect can reject far-apart pairs without
// rasterising them.
void TQuad::SetCoords(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                      float y3) {
  const float v[16] = {x0, y0, 0, 0, x1, y1, 1, 0, x2, y2, 1, 1, x3, y3, 0, 1};
  std::copy(std::begin(v), std::end(v), xyuv);
  minx = std::min({x0, x1, x2, x3});
  maxx = std::max({x0, x1, x2, x3});
  miny = std::min({y0, y1, y2, y3});
  maxy = std::max({y0, y1, y2, y3});
}

namespace {

constexpr int kLayers = 32;
constexpr int kChannels = 4;
constexpr int kMaxVertices = 4;

// One polygon being rasterised: x, y, u, v per vertex, walked down both edges.
struct rpoly {
  TPixmap* texture = nullptr;
  std::array<float, kMaxVertices * kChannels> data{};
  int32_t channels = kChannels;
  int32_t count = 0;
  // size is count times channels, the modulus NextEdge wraps vertex offsets by.
  int32_t size = 0;
  // ldat and rdat hold x, y, u, v of the left and right edge at the current scanline, and ladd and
  // radd are what each gains per scanline. Left and Right are offsets into data of the vertex
  // where each edge currently ends.
  std::array<float, kChannels> ldat{}, ladd{}, rdat{}, radd{};
  int32_t Left = 0, Right = 0;
  int32_t top = 0;
  int32_t state = 0;  // 0 waiting, 1 active, 2 finished
};

struct CollisionState {
  std::array<TQuad*, kLayers> layers{};
  TQuad* pool = nullptr;
  std::vector<std::unique_ptr<TQuad>> owned;  // every quad ever made; they cycle through the pool
  std::vector<int32_t> row;                   // scratch span, reused between calls
  TQuad probe;                                // the quad under test
};

CollisionState& State() {
  static CollisionState state;
  return state;
}

// Reuses a pooled quad when one is free, else makes a new one whose ownership stays in owned, so
// pointers held in layers and in the pool stay valid for the program's life.
TQuad* TakeQuad() {
  CollisionState& s = State();
  if (s.pool) {
    TQuad* q = s.pool;
    s.pool = q->link;
    q->link = nullptr;
    return q;
  }
  s.owned.push_back(std::make_unique<TQuad>());
  return s.owned.back().get();
}

// offset is an index into data that is a multiple of kChannels; for example, 8 reads vertex 2's y.
int32_t YOf(const rpoly& p, int32_t offset) {
  return TruncateToInt(p.data[offset + 1]);
}

void Prepare(rpoly& p, const TQuad& q) {
  p.texture = q.mask.get();
  p.channels = kChannels;
  p.count = kMaxVertices;
  p.size = p.count * p.channels;
  std::copy(std::begin(q.xyuv), std::end(q.xyuv), p.data.begin());

  // The edge walks assume one winding; flip polygons that come the other way
  // (mirrored or degenerate quads).
  bool all_non_negative = true;
  // For each fan triangle (v0, v[k-1], v[k]) the cross product of its edges is truncated to an
  // integer, and the order is reversed only when none is negative, so a quad whose turns all
  // truncate to zero is reversed too.
  const float x0 = p.data[0], y0 = p.data[1];
  for (int k = 2; k < p.count; ++k) {
    const float xa = p.data[(k - 1) * kChannels], ya = p.data[(k - 1) * kChannels + 1];
    const float xb = p.data[k * kChannels], yb = p.data[k * kChannels + 1];
    const int32_t turn = TruncateToInt((xb - xa) * (ya - y0) - (xa - x0) * (yb - ya));
    if (turn < 0) all_non_negative = false;
  }
  if (all_non_negative) {
    for (int a = 0, b = p.count - 1; a < b; ++a, --b)
      std::swap_ranges(p.data.begin() + a * kChannels, p.data.begin() + (a + 1) * kChannels,
                       p.data.begin() + b * kChannels);
  }

  // The top vertex has the smallest truncated y, the first one on ties; both edge walks start from
  // it.
  p.top = YOf(p, 0);
  p.Left = 0;
  for (int k = 1; k < p.count; ++k) {
    if (YOf(p, k * kChannels) < p.top) {
      p.top = YOf(p, k * kChannels);
      p.Left = k * kChannels;
    }
  }
  p.Right = p.Left;
  p.state = 0;
}

// Walks from `from` in `step` until the next vertex lies below scanline y.
// Returns false when the polygon has no edge left there.
bool NextEdge(const rpoly& p, int32_t from, int32_t step, int32_t y, int32_t& a, int32_t& b) {
  // A step of -channels walks toward lower vertex offsets and +channels toward higher ones,
  // wrapping through size; coming back round to from means no vertex lies below y.
  a = from;
  for (;;) {
    const int32_t next = (a + step + p.size) % p.size;
    if (next == from) return false;
    if (YOf(p, next) > y) {
      b = next;
      break;
    }
    a = next;
  }
  // Truncated rows differ here by construction. Comparing raw y instead would
  // drop whole polygons whose top edge is a sub-pixel slant (a slightly turned
  // small asteroid), so the test would miss them entirely.
  return YOf(p, b) - YOf(p, a) >= 1;
}

void SetEdge(const rpoly& p, int32_t a, int32_t b, std::array<float, kChannels>& dat,
             std::array<float, kChannels>& add) {
  // dat starts half a step past vertex a. For example, x going from 10 to 20 over dy 10 gives add
  // 1 and dat 10.5.
  const float dy = p.data[b + 1] - p.data[a + 1];
  for (int c = 0; c < kChannels; ++c) {
    add[c] = (p.data[b + c] - p.data[a + c]) / dy;
    dat[c] = p.data[a + c] + 0.5f * add[c];
  }
}

bool Solid(const TPixmap& mask, float u, float v) {
  // u and v are clamped to 0..1, and the negated tests also map NaN to 0.
  if (!(u >= 0.0f)) u = 0.0f;
  if (u > 1.0f) u = 1.0f;
  if (!(v >= 0.0f)) v = 0.0f;
  if (v > 1.0f) v = 1.0f;
  // u or v of exactly 1 would address one past the last column or row.
  const int32_t column = std::min(TruncateToInt(u * mask.width), mask.width - 1);
  const int32_t row = std::min(TruncateToInt(v * mask.height), mask.height - 1);
  uint32_t pixel;
  // The texel is read as one 32-bit word, with pitch bytes per row and 4 bytes per pixel; only its
  // top bit decides solid.
  std::memcpy(&pixel, mask.pixels + static_cast<std::ptrdiff_t>(row) * mask.pitch + column * 4,
              sizeof pixel);
  return (pixel & 0x80000000u) != 0;
}

// -1 when two active polygons share a solid pixel on this scanline.
int SpanTest(rpoly* const* active, int count) {
  // Only the first two active polygons bound the span. With l0 = 10, r0 = 20, l1 = 15, r1 = 30,
  // the shared columns are b = 15 to 19, so n = 5.
  if (count < 2) return 0;
  const rpoly& p0 = *active[0];
  const rpoly& p1 = *active[1];
  const int32_t l0 = TruncateToInt(p0.ldat[0]), r0 = TruncateToInt(p0.rdat[0]);
  const int32_t l1 = TruncateToInt(p1.ldat[0]), r1 = TruncateToInt(p1.rdat[0]);
  if (l0 >= r1 || l1 >= r0) return 0;
  const int32_t b = std::max(l0, l1);
  const int32_t n = std::min(r0, r1) - b;
  if (n <= 0) return 0;

  // row marks which of the n shared columns are already solid; a second mark on a column means
  // both polygons cover it.
  std::vector<int32_t>& row = State().row;
  if (static_cast<int32_t>(row.size()) < n) row.resize(n);
  std::fill_n(row.begin(), n, 0);

  for (int k = 0; k < count; ++k) {
    const rpoly& p = *active[k];
    // A polygon without a mask marks every shared column.
    if (!p.texture) {
      for (int32_t i = 0; i < n; ++i) {
        if (row[i]) return -1;
        row[i] = 1;
      }
      continue;
    }
    const int32_t e = TruncateToInt(p.ldat[0]);
    const int32_t f = TruncateToInt(p.rdat[0]);
    if (f - e < 1) continue;
    // u and v are interpolated across the polygon's own span e..f and start at the centre of
    // column b. This keeps sampling aligned with the pixel even though only columns b..b+n-1 are
    // visited.
    const float du = (p.rdat[2] - p.ldat[2]) / static_cast<float>(f - e);
    const float dv = (p.rdat[3] - p.ldat[3]) / static_cast<float>(f - e);
    float u = p.ldat[2] + (static_cast<float>(b - e) + 0.5f) * du;
    float v = p.ldat[3] + (static_cast<float>(b - e) + 0.5f) * dv;
    for (int32_t i = 0; i < n; ++i) {
      if (Solid(*p.texture, u, v)) {
        if (row[i]) return -1;
        row[i] = 1;
      }
      u += du;
      v += dv;
    }
  }
  return 0;
}

// Scanline rasterisation of both polygons together; -1 on the first shared
// solid pixel, else 0.
int RenderPolys(rpoly* polys, int count) {
  // Scanlines run from the lowest truncated vertex y up to, but not including, the highest.
  int32_t ymin = 0, ymax = 0;
  bool first = true;
  for (int k = 0; k < count; ++k) {
    for (int v = 0; v < polys[k].count; ++v) {
      const int32_t y = YOf(polys[k], v * kChannels);
      if (first || y < ymin) ymin = y;
      if (first || y > ymax) ymax = y;
      first = false;
    }
  }

  std::array<rpoly*, 2> active{};
  int nactive = 0;
  // Removes a polygon from active while keeping the rest in order.
  auto drop = [&](rpoly* p) {
    for (int i = 0; i < nactive; ++i) {
      if (active[i] == p) {
        for (int j = i + 1; j < nactive; ++j) active[j - 1] = active[j];
        --nactive;
        return;
      }
    }
  };

  for (int32_t y = ymin; y < ymax; ++y) {
    for (int k = 0; k < count; ++k) {
      rpoly& p = polys[k];
      // A polygon is skipped once finished, and until the scanline reaches its top row.
      if (p.state == 2 || (p.state == 0 && y < p.top)) continue;
      int32_t a = 0, b = 0;
      // Once the scanline reaches the vertex that ends the left edge, the walk moves on to the
      // next edge toward lower offsets, and the first success activates the polygon. A polygon
      // with no edge left is dropped and finished.
      if (y >= YOf(p, p.Left)) {
        if (!NextEdge(p, p.Left, -p.channels, y, a, b)) {
          if (p.state == 1) drop(&p);
          p.state = 2;
          continue;
        }
        SetEdge(p, a, b, p.ldat, p.ladd);
        p.Left = b;
        if (p.state == 0) {
          p.state = 1;
          active[nactive++] = &p;
        }
      }
      // The right edge advances the same way toward higher offsets.
      if (y >= YOf(p, p.Right)) {
        if (!NextEdge(p, p.Right, p.channels, y, a, b)) {
          if (p.state == 1) drop(&p);
          p.state = 2;
          continue;
        }
        SetEdge(p, a, b, p.rdat, p.radd);
        p.Right = b;
        if (p.state == 0) {
          p.state = 1;
          active[nactive++] = &p;
        }
      }
    }
    if (nactive > 0) {
      const int result = SpanTest(active.data(), nactive);
      if (result < 0) return result;
    }
    // Edges are stepped only after the test, so each scanline is tested with its own values.
    for (int i = 0; i < nactive; ++i) {
      rpoly& p = *active[i];
      for (int c = 0; c < kChannels; ++c) {
        p.ldat[c] += p.ladd[c];
        p.rdat[c] += p.radd[c];
      }
    }
  }
  return 0;
}

bool QuadsIntersect(const TQuad& a, const TQuad& b) {
  // Boxes that merely touch still go on to rasterisation.
  if (!(a.maxx >= b.minx && a.maxy >= b.miny && a.minx <= b.maxx && a.miny <= b.maxy)) return false;
  // The two rasterising buffers are static and are refilled by Prepare for every pair.
  static rpoly polys[2];
  Prepare(polys[0], a);
  Prepare(polys[1], b);
  return RenderPolys(polys, 2) < 0;
}

// Fills the probe quad with the shape placed as DrawImageFrame would place
// its picture, (x, y) already moved by the drawing origin.
void BuildQuad(TQuad& q, const TShape& shape, float tx, float ty, int32_t frame,
               const TShapeTransform& t) {
  // Corner (0,0) of the shape sits at (-handle_x, -handle_y), and each corner (px, py) goes to (tx
  // + px*ix + py*iy, ty + px*jx + py*jy).
  const float hx = -shape.handle_x, hy = -shape.handle_y;
  const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
  q.SetCoords(tx + hx * t.ix + hy * t.iy, ty + hx * t.jx + hy * t.jy,
              tx + (w + hx) * t.ix + hy * t.iy, ty + (w + hx) * t.jx + hy * t.jy,
              tx + (w + hx) * t.ix + (h + hy) * t.iy, ty + (w + hx) * t.jx + (h + hy) * t.jy,
              tx + hx * t.ix + (h + hy) * t.iy, ty + hx * t.jx + (h + hy) * t.jy);
  q.frame = frame;
  const std::shared_ptr<TPixmap>& pixmap = shape.pixels;
  // Only a 4-byte format with alpha, the layout Solid reads, keeps its mask; any other picture
  // tests as a solid rectangle.
  if (pixmap && FormatHasAlpha(pixmap->format) && BytesPerPixel(pixmap->format) == 4) {
    q.mask = pixmap;
  } else {
    q.mask.reset();
  }
}

}  // namespace

int TestShapeQuad(const TShape* shape, float x, float y, int32_t frame, uint32_t collide_mask,
                  uint32_t write_mask, const std::shared_ptr<void>& id, const TShapeTransform& t,
                  std::vector<std::shared_ptr<void>>* hits) {
  if (!shape) return 0;
  CollisionState& s = State();
  TQuad& probe = s.probe;
  BuildQuad(probe, *shape, x, y, frame, t);
  probe.id = id;

  // Collision runs before writing, so a quad written to a layer it also tests is never found
  // against itself.
  int found = 0;
  for (int layer = 0; layer < kLayers; ++layer) {
    if (!(collide_mask & (1u << layer))) continue;
    for (TQuad* q = s.layers[layer]; q; q = q->link) {
      if (QuadsIntersect(*q, probe)) {
        ++found;
        if (hits) hits->push_back(q->id);
      }
    }
  }
  for (int layer = 0; layer < kLayers; ++layer) {
    if (!(write_mask & (1u << layer))) continue;
    // Each write layer gets its own quad copy, pushed at the head of that layer's list.
    TQuad* q = TakeQuad();
    q->id = probe.id;
    q->mask = probe.mask;
    q->frame = probe.frame;
    q->minx = probe.minx;
    q->miny = probe.miny;
    q->maxx = probe.maxx;
    q->maxy = probe.maxy;
    std::copy(std::begin(probe.xyuv), std::end(probe.xyuv), q->xyuv);
    q->link = s.layers[layer];
    s.layers[layer] = q;
  }
  // The static probe releases id and mask so that it holds no reference between calls.
  probe.id.reset();
  probe.mask.reset();
  return found;
}

TShapeTransform ShapeTransform(float rotation, float scale_x, float scale_y) {
  // For rotation 90 and scale 1, c is about 0 and s is 1, giving ix = 0, iy = -1, jx = 1, jy = 0,
  // so (1, 0) maps to (0, 1).
  const double c = CosDeg(rotation), s = SinDeg(rotation);
  return {static_cast<float>(c * scale_x), static_cast<float>(-s * scale_y),
          static_cast<float>(s * scale_x), static_cast<float>(c * scale_y)};
}

void ClearQuadLayers(uint32_t mask) {
  CollisionState& s = State();
  for (int layer = 0; layer < kLayers; ++layer) {
    // A mask of 0 takes every layer. Quads go back to the pool with id and mask released; their
    // coordinates stay until they are reused.
    if (mask != 0 && !(mask & (1u << layer))) continue;
    while (TQuad* q = s.layers[layer]) {
      s.layers[layer] = q->link;
      q->id.reset();
      q->mask.reset();
      q->link = s.pool;
      s.pool = q;
    }
  }
}

int ShapesOverlap(const TShape* shape1, int32_t x1, int32_t y1, int32_t frame1, float rotation1,
                  float scale_x1, float scale_y1, const TShape* shape2, int32_t x2, int32_t y2,
                  int32_t frame2, float rotation2, float scale_x2, float scale_y2, float origin_x,
                  float origin_y) {
  // Layer 31 serves as scratch space. It is emptied first, dropping whatever callers kept there,
  // then filled with shape 1 without testing, then probed by shape 2 without writing. Shape 1's
  // quad stays there after return.
  constexpr uint32_t kLayer31 = 1u << 31;
  ClearQuadLayers(kLayer31);
  TestShapeQuad(shape1, static_cast<float>(x1) + origin_x, static_cast<float>(y1) + origin_y,
                frame1, 0, kLayer31, nullptr, ShapeTransform(rotation1, scale_x1, scale_y1),
                nullptr);
  const int hits = TestShapeQuad(shape2, static_cast<float>(x2) + origin_x,
                                 static_cast<float>(y2) + origin_y, frame2, kLayer31, 0, nullptr,
                                 ShapeTransform(rotation2, scale_x2, scale_y2), nullptr);
  return hits > 0 ? 1 : 0;
}
