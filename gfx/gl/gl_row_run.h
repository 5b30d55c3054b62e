#pragma once
// Held-back lines that fill every other row of one span (the scan lines),
// drawn as one quad.

#include <vector>

// A run as drawn: which rows and pixels, in which colour.
struct TGLRowRun {
  int left = 0, right = 0;  // pixels, both drawn
  int top = 0, rows = 0;
  unsigned char color[4] = {0, 0, 0, 0};
  bool operator==(const TGLRowRun&) const = default;
};

// lines: x0, y0, x1, y1 per line; points: x, y per point; window pixels with
// y down, as the 2D driver keeps them. Line i with point i on its end pixel,
// all horizontal over the same span, on rows two apart going down, and drawn
// unblended (blend BLEND_SOLID or BLEND_MASK) in `color` with 1-pixel lines.
// Draws them and returns true, or draws nothing and returns false when they
// are not such a run.
// When the surface already carries the same run everywhere but where
// something was drawn since (gl_drawn_area.h), only those parts get it.
bool GLDrawRowRun(const std::vector<float>& lines, const std::vector<float>& points, int blend,
                  const unsigned char* color);

// The run the whole surface carries outside the drawn area, if one is known.
// A layer grabbed with nothing drawn after its run carries it too, and so
// does the surface the layer is copied back to.
const TGLRowRun* GLSurfaceRowRun();
void GLSetSurfaceRowRun(const TGLRowRun* run);
