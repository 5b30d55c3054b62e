#include "gfx/gl/gl_row_run.h"

#include <cmath>

namespace {

// The pixel whose centre `c` is, if it is one.
bool PixelOf(float c, int& pixel) {
  if (!(std::fabs(c) < 1e6f)) return false;
  const float whole = std::floor(c);
  if (c - whole != 0.5f) return false;
  pixel = static_cast<int>(whole);
  return true;
}

}  // namespace

bool GLFindRowRun(const std::vector<float>& lines, const std::vector<float>& points,
                  TGLRowRun& run) {
  const size_t rows = points.size() / 2;
  if (rows < 2 || points.size() != rows * 2 || lines.size() != rows * 4) return false;
  for (size_t i = 0; i < rows; ++i) {
    const float* line = &lines[i * 4];
    const float* point = &points[i * 2];
    if (line[1] != line[3] || point[0] != line[2] || point[1] != line[3]) return false;
    int a = 0, b = 0, y = 0;
    if (!PixelOf(line[0], a) || !PixelOf(line[2], b) || !PixelOf(line[1], y)) return false;
    // Without its last pixel a line covers its start to the pixel before its
    // end, either way round; the point fills in the end.
    const int left = a < b ? a : b, right = a < b ? b : a;
    if (i == 0) {
      run.left = left;
      run.right = right;
      run.top = y;
      run.rows = static_cast<int>(rows);
    } else if (left != run.left || right != run.right || y != run.top + 2 * static_cast<int>(i)) {
      return false;
    }
  }
  return true;
}
