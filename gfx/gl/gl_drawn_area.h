#pragma once
// Where the surface has been drawn on, in coarse cells, since two marks: the
// last scan-line run, and the last layer put back. A surface that already
// carries the run, or still holds the layer, everywhere but there needs only
// those parts drawn again.

#include <functional>

enum class GLDrawnSince { kRun, kLayer };

// Nothing drawn since now.
void GLDrawnAreaClear(GLDrawnSince mark);
// All of the surface drawn on (a clear, a pixel copy).
void GLDrawnAreaAll();
// Vertex `x`, `y` (surface pixels) of the primitive being sent.
void GLDrawnAreaVertex(float x, float y);
// The primitive sent since the last call is complete; its pixels lie within
// `margin` pixels of its vertices' bounds (line widths, points).
void GLDrawnAreaEndPrimitive(float margin = 1.0f);
// The rectangle (pixels, right and bottom exclusive) drawn on in full.
void GLDrawnAreaRect(int left, int top, int right, int bottom);
bool GLDrawnAreaEmpty(GLDrawnSince mark);
// Rectangles (pixels, right and bottom exclusive) covering everything drawn
// since the mark, clipped to the given one.
void GLForEachDrawnRect(GLDrawnSince mark, int left, int top, int right, int bottom,
                        const std::function<void(int, int, int, int)>& visit);
