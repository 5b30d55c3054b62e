#pragma once
// Held-back lines that fill every other row of one span (the scan lines),
// recorded as one draw.

#include <vector>

struct TGLRowRun {
  int left = 0, right = 0;  // pixels, both drawn
  int top = 0, rows = 0;
};

// lines: x0, y0, x1, y1 per line; points: x, y per point; pixel centres with
// y down, as the 2D driver keeps them. True when line i with point i on its
// end pixel are all horizontal over the same span, on rows two apart going
// down: `run` then says which.
bool GLFindRowRun(const std::vector<float>& lines, const std::vector<float>& points,
                  TGLRowRun& run);
