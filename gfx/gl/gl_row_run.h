#pragma once
// Held-back lines that fill every other row of one span (the scan lines),
// drawn as one quad.

#include <vector>

// lines: x0, y0, x1, y1 per line; points: x, y per point; window pixels with
// y down, as the 2D driver keeps them. Line i with point i on its end pixel,
// all horizontal over the same span, on rows two apart going down, and drawn
// unblended (blend BLEND_SOLID or BLEND_MASK) in `color` with 1-pixel lines.
// Draws them and returns true, or draws nothing and returns false when they
// are not such a run.
bool GLDrawRowRun(const std::vector<float>& lines, const std::vector<float>& points, int blend,
                  const unsigned char* color);
