#pragma once
// Pixel-exact overlap of transformed images, for the play field's collisions
// and the quad layers (gfx/shape_overlap.h), placed as they would be drawn:
// under the collision transform (a copy of the drawing matrix) and the
// drawing origin.

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/shape_overlap.h"

class TImage;

// Frame `frame` of the image as a shape (its pixels, handle and size).
TShape ShapeOfImage(TImage& image, int32_t frame = 0);

// Builds the quad of `image` at (x, y) under the collision transform (the
// drawing matrix, gfx/draw2d.h) and the drawing origin, tests it
// against every quad in the layers of `collide_mask` and returns the ids of
// those it overlaps, then stores it with `id` in the layers of `write_mask`.
std::vector<std::shared_ptr<void>> TestImageQuad(const std::shared_ptr<TImage>& image, int32_t x,
                                                 int32_t y, int32_t frame, uint32_t collide_mask,
                                                 uint32_t write_mask,
                                                 std::shared_ptr<void> id = nullptr);

// 1 when the two images, placed, rotated and scaled as they would be drawn,
// share a screen pixel that is solid (alpha >= 128) in both; else 0.
// Leaves the drawing rotation and scale as they were.
int ImagesOverlap(const std::shared_ptr<TImage>& image1, int32_t x1, int32_t y1, int32_t frame1,
                  float rotation1, float scale_x1, float scale_y1,
                  const std::shared_ptr<TImage>& image2, int32_t x2, int32_t y2, int32_t frame2,
                  float rotation2, float scale_x2, float scale_y2);
