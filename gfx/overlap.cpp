#include "gfx/overlap.h"

#include "gfx/draw2d.h"
#include "gfx/image.h"

namespace {

void DrawingOrigin(float& x, float& y) {
  x = y = 0.0f;
  if (const auto graphics = TDraw2DGraphics::Current()) {
    x = graphics->origin_x;
    y = graphics->origin_y;
  }
}

}  // namespace

TShape ShapeOfImage(TImage& image, int32_t frame) {
  TShape shape;
  shape.width = image.width;
  shape.height = image.height;
  shape.handle_x = image.handle_x;
  shape.handle_y = image.handle_y;
  shape.pixels = image.Lock(frame, 1, 0);
  return shape;
}

std::vector<std::shared_ptr<void>> TestImageQuad(const std::shared_ptr<TImage>& image, int32_t x,
                                                 int32_t y, int32_t frame, uint32_t collide_mask,
                                                 uint32_t write_mask, std::shared_ptr<void> id) {
  std::vector<std::shared_ptr<void>> hits;
  if (!image) return hits;
  float origin_x, origin_y;
  DrawingOrigin(origin_x, origin_y);
  const TTransform2D& m = CollisionTransform();
  const TShape shape = ShapeOfImage(*image, frame);
  TestShapeQuad(&shape, static_cast<float>(x) + origin_x, static_cast<float>(y) + origin_y, frame,
                collide_mask, write_mask, id, {m.ix, m.iy, m.jx, m.jy}, &hits);
  return hits;
}

// The transform each image needs is derived from its rotation and scale
// rather than by turning the drawing state there and back: same matrix, and
// the drawing state (and the driver) are never disturbed, with or without an
// open graphics.
int ImagesOverlap(const std::shared_ptr<TImage>& image1, int32_t x1, int32_t y1, int32_t frame1,
                  float rotation1, float scale_x1, float scale_y1,
                  const std::shared_ptr<TImage>& image2, int32_t x2, int32_t y2, int32_t frame2,
                  float rotation2, float scale_x2, float scale_y2) {
  float origin_x, origin_y;
  DrawingOrigin(origin_x, origin_y);
  TShape shape1, shape2;
  if (image1) shape1 = ShapeOfImage(*image1, frame1);
  if (image2) shape2 = ShapeOfImage(*image2, frame2);
  return ShapesOverlap(image1 ? &shape1 : nullptr, x1, y1, frame1, rotation1, scale_x1, scale_y1,
                       image2 ? &shape2 : nullptr, x2, y2, frame2, rotation2, scale_x2, scale_y2,
                       origin_x, origin_y);
}
