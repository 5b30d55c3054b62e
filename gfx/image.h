#pragma once
// Images: CPU pixmaps per frame, textures built lazily on first draw and
// rebuilt after the graphics were reopened.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum : int {
  IMAGE_MASKED = 1,
  IMAGE_FILTERED = 2,
  IMAGE_MIPMAPPED = 4,
  IMAGE_DYNAMIC = 8,
};

class TPixmap;  // gfx/pixmap.h

// A frame's texture in the current back end.
class TImageFrame {
 public:
  virtual ~TImageFrame() = default;
  // Maps the whole frame onto the local rectangle (x0, y0)-(x1, y1), through
  // the current matrix, translated by (tx, ty).
  virtual void Draw(float x0, float y0, float x1, float y1, float tx, float ty) = 0;
};

class TImage {
 public:
  int32_t width = 0;
  int32_t height = 0;
  int32_t flags = 0;
  int32_t mask_r = 0, mask_g = 0, mask_b = 0;
  float handle_x = 0.0f, handle_y = 0.0f;
  std::vector<std::shared_ptr<TPixmap>> pixmaps;
  std::vector<std::shared_ptr<TImageFrame>> frames;
  std::vector<int32_t> seqs;  // graphics sequence each frame was built under; 0 = none

  // The frame's texture, (re)built when stale. Null when the driver could not
  // make one. Throws std::runtime_error when no texture size fits.
  std::shared_ptr<TImageFrame> Frame(int index);
  // Pixels of a frame, made (RGBA, uninitialised) when missing; writing drops
  // the texture.
  std::shared_ptr<TPixmap> Lock(int index, int read, int write);
  void SetPixmap(int index, std::shared_ptr<TPixmap> pixmap);

  static std::shared_ptr<TImage> Create(int width, int height, int frames, int flags, int mask_r,
                                        int mask_g, int mask_b);
  static std::shared_ptr<TImage> Load(std::shared_ptr<TPixmap> pixmap, int flags, int mask_r,
                                      int mask_g, int mask_b);
  static std::shared_ptr<TImage> Load(const std::string& url, int flags, int mask_r, int mask_g,
                                      int mask_b);
  // Cuts a pixmap into `count` cells of cell_w x cell_h, row by row, from
  // cell `first`. Null when the cells do not fit.
  static std::shared_ptr<TImage> LoadAnim(std::shared_ptr<TPixmap> pixmap, int cell_w, int cell_h,
                                          int first, int count, int flags, int mask_r, int mask_g,
                                          int mask_b);
};

// -1 keeps the previous default (initially 3).
void SetDefaultImageFlags(int flags);
int GetDefaultImageFlags();
void SetImageMaskColour(int r, int g, int b);
void SetAutoCentreImages(int on);

// flags -1: the default image flags. Null when nothing could be loaded.
std::shared_ptr<TImage> LoadImageResource(const std::string& source, int flags = -1);
std::shared_ptr<TImage> LoadImageResource(std::shared_ptr<TPixmap> pixmap, int flags = -1);
// IMAGE_DYNAMIC is always added.
std::shared_ptr<TImage> CreateBlankImage(int width, int height, int frames = 1, int flags = -1);
void CentreImageHandle(const std::shared_ptr<TImage>& image);
void SetImageHandle(const std::shared_ptr<TImage>& image, float x, float y);
int ImageWidth(const std::shared_ptr<TImage>& image);
int ImageHeight(const std::shared_ptr<TImage>& image);
// The image's handle lands on (x, y); colour, alpha, blend and matrix apply.
void DrawImageFrame(const std::shared_ptr<TImage>& image, float x, float y, int frame = 0);
