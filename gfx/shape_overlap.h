#pragma once
// Pixel-exact overlap of transformed shapes, with no drawing surface needed:
// a shape's rectangle is turned into a quad under a rotation and scale, kept
// in 32 numbered layers and tested against others by rasterising both and
// sampling their alpha masks. gfx/overlap.h does the same for images, under
// the drawing state.

#include <cstdint>
#include <memory>
#include <vector>

class TPixmap;

// A picture as collisions see it: its size, its handle and its pixels.
struct TShape {
  int32_t width = 0;
  int32_t height = 0;
  float handle_x = 0.0f, handle_y = 0.0f;
  std::shared_ptr<TPixmap> pixels;  // solid where alpha >= 128; null or no alpha: solid rectangle
};

struct TQuad {
  TQuad* link = nullptr;  // next in its layer or in the free pool
  std::shared_ptr<void> id;
  std::shared_ptr<TPixmap> mask;  // null: solid rectangle
  int32_t frame = 0;
  float minx = 0.0f, miny = 0.0f, maxx = 0.0f, maxy = 0.0f;
  float xyuv[16] = {};

  void SetCoords(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
};

// The 2 x 2 matrix of a rotation (degrees) and scale, as the drawing state
// derives it.
struct TShapeTransform {
  float ix, iy, jx, jy;
};
TShapeTransform ShapeTransform(float rotation, float scale_x, float scale_y);

// Empties every layer whose bit is set in `mask` (all layers when 0).
void ClearQuadLayers(uint32_t mask);

// Builds the quad of `shape` with its handle at (x, y) under `t`, tests it
// against every quad in the layers of `collide_mask` (their ids go to `hits`
// when given) and stores it with `id` in the layers of `write_mask`. Returns
// how many quads it overlaps; 0 and nothing stored without a shape.
int TestShapeQuad(const TShape* shape, float x, float y, int32_t frame, uint32_t collide_mask,
                  uint32_t write_mask, const std::shared_ptr<void>& id, const TShapeTransform& t,
                  std::vector<std::shared_ptr<void>>* hits);

// 1 when the two shapes, placed, rotated and scaled as they would be drawn
// (moved by the drawing origin, if any), share a pixel solid in both; else 0.
int ShapesOverlap(const TShape* shape1, int32_t x1, int32_t y1, int32_t frame1, float rotation1,
                  float scale_x1, float scale_y1, const TShape* shape2, int32_t x2, int32_t y2,
                  int32_t frame2, float rotation2, float scale_x2, float scale_y2,
                  float origin_x = 0.0f, float origin_y = 0.0f);
