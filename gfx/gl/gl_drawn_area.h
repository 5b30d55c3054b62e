#pragma once
// Where the surface has been drawn on since a mark, in coarse cells. The
// scan lines use it: when the surface already carries them everywhere but
// where something was drawn since, only those parts need them again.

#include <functional>

// Nothing drawn since now.
void GLDrawnAreaClear();
// All of the surface drawn on (a clear, a pixel copy).
void GLDrawnAreaAll();
// Vertex `x`, `y` (surface pixels) of the primitive being sent.
void GLDrawnAreaVertex(float x, float y);
// The primitive sent since the last call is complete; its pixels lie within
// `margin` pixels of its vertices' bounds (line widths, points).
void GLDrawnAreaEndPrimitive(float margin = 1.0f);
bool GLDrawnAreaEmpty();
// Rectangles (pixels, right and bottom exclusive) covering everything drawn
// since the mark, clipped to the given one.
void GLForEachDrawnRect(int left, int top, int right, int bottom,
                        const std::function<void(int, int, int, int)>& visit);
