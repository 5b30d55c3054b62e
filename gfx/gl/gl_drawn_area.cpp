/*
 * Tracks which parts of the surface were drawn on, in 32 by 16 pixel cells, since each of two
 * marks. Every mark goes to both grids, and each grid is cleared on its own. Callers send the
 * vertices of a primitive and then end it, which marks its bounding box plus a margin; they can
 * also mark rectangles or the whole surface. Readers ask whether a grid is empty, or get
 * rectangles that cover its marked cells. Each access first fits the grid to the surface size.
 */
#include "gfx/gl/gl_drawn_area.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/graphics.h"

namespace {

// Wide, short cells: the scan lines are rows, and a few dozen quads cost
// next to nothing against shading rows nobody drew over.
constexpr int kCellWidth = 32;
constexpr int kCellHeight = 16;

struct Grid {
  int columns = 0, rows = 0;
  std::vector<unsigned char> cells;

  void Fit() {
    const int c = (std::max(GraphicsWidth(), 1) + kCellWidth - 1) / kCellWidth;
    const int r = (std::max(GraphicsHeight(), 1) + kCellHeight - 1) / kCellHeight;
    if (c != columns || r != rows) {
      columns = c;
      rows = r;
      // A grid made or resized counts as drawn everywhere; 640 by 480 gives 20 columns and 30
      // rows.
      cells.assign(static_cast<size_t>(c) * static_cast<size_t>(r), 1);
    }
  }
  void Fill(unsigned char value) {
    Fit();
    std::fill(cells.begin(), cells.end(), value);
  }
  void Mark(float left, float top, float right, float bottom) {
    Fit();
    // Anything not a plain number marks everything.
    if (!(std::fabs(left) < 1e7f && std::fabs(top) < 1e7f && std::fabs(right) < 1e7f &&
          std::fabs(bottom) < 1e7f)) {
      Fill(1);
      return;
    }
    // Bounds are clamped into the grid, so shapes partly off the surface mark only the edge cells.
    const int c0 = std::clamp(static_cast<int>(std::floor(left / kCellWidth)), 0, columns - 1);
    const int c1 = std::clamp(static_cast<int>(std::floor(right / kCellWidth)), 0, columns - 1);
    const int r0 = std::clamp(static_cast<int>(std::floor(top / kCellHeight)), 0, rows - 1);
    const int r1 = std::clamp(static_cast<int>(std::floor(bottom / kCellHeight)), 0, rows - 1);
    for (int r = r0; r <= r1; ++r) std::fill_n(cells.begin() + r * columns + c0, c1 - c0 + 1, 1);
  }
};

struct DrawnArea {
  Grid since[2];  // by GLDrawnSince
  // Bounds of the primitive being sent.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool open = false;

  // kRun uses grid 0 and kLayer uses grid 1.
  Grid& Since(GLDrawnSince mark) { return since[mark == GLDrawnSince::kRun ? 0 : 1]; }
  void Mark(float left, float top, float right, float bottom) {
    for (Grid& g : since) g.Mark(left, top, right, bottom);
  }
};

DrawnArea& Area() {
  static DrawnArea area;
  return area;
}

}  // namespace

void GLDrawnAreaClear(GLDrawnSince mark) {
  DrawnArea& a = Area();
  a.Since(mark).Fill(0);
  // Any open primitive is dropped too.
  a.open = false;
}

void GLDrawnAreaAll() {
  for (Grid& g : Area().since) g.Fill(1);
}

void GLDrawnAreaRect(int left, int top, int right, int bottom) {
  // Cells hold whole pixels: the last pixel is right - 1, bottom - 1.
  Area().Mark(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - 1),
              static_cast<float>(bottom - 1));
}

void GLDrawnAreaVertex(float x, float y) {
  DrawnArea& a = Area();
  if (!a.open) {
    a.x0 = a.x1 = x;
    a.y0 = a.y1 = y;
    a.open = true;
    return;
  }
  a.x0 = std::min(a.x0, x);
  a.x1 = std::max(a.x1, x);
  a.y0 = std::min(a.y0, y);
  a.y1 = std::max(a.y1, y);
}

void GLDrawnAreaEndPrimitive(float margin) {
  DrawnArea& a = Area();
  if (!a.open) return;
  a.open = false;
  // Even a zero margin marks one pixel around the bounds.
  margin = std::max(margin, 1.0f);
  a.Mark(a.x0 - margin, a.y0 - margin, a.x1 + margin, a.y1 + margin);
}

bool GLDrawnAreaEmpty(GLDrawnSince mark) {
  Grid& a = Area().Since(mark);
  a.Fit();
  return std::none_of(a.cells.begin(), a.cells.end(), [](unsigned char c) { return c != 0; });
}

void GLForEachDrawnRect(GLDrawnSince mark, int left, int top, int right, int bottom,
                        const std::function<void(int, int, int, int)>& visit) {
  Grid& a = Area().Since(mark);
  a.Fit();
  // Runs of marked cells along each band, a band grown down while the next
  // has the same runs.
  int r = 0;
  while (r < a.rows) {
    const auto band = a.cells.begin() + r * a.columns;
    int r_end = r + 1;
    // Bands of identical rows become one rectangle tall.
    while (r_end < a.rows &&
           std::equal(band, band + a.columns, a.cells.begin() + r_end * a.columns))
      ++r_end;
    // Bands outside the given rectangle give y0 >= y1 and are skipped.
    const int y0 = std::max(top, r * kCellHeight), y1 = std::min(bottom, r_end * kCellHeight);
    for (int c = 0; c < a.columns && y0 < y1;) {
      if (!band[c]) {
        ++c;
        continue;
      }
      int c_end = c + 1;
      while (c_end < a.columns && band[c_end]) ++c_end;
      const int x0 = std::max(left, c * kCellWidth), x1 = std::min(right, c_end * kCellWidth);
      if (x0 < x1) visit(x0, y0, x1, y1);
      c = c_end;
    }
    r = r_end;
  }
}
