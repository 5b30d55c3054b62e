/*
 * Holds a CPU pixmap per frame and builds each frame's texture lazily through the current 2D
 * driver, tagged with the graphics sequence it was built under so that it is rebuilt after the
 * graphics are reopened. Setting a pixmap or locking for writing clears both the texture and its
 * tag. The loaders turn flags -1 into the process-wide default flags, pass the default mask colour
 * and centre the handle when auto-centring is on.
 */
#include "gfx/image.h"

#include "gfx/draw2d.h"
#include "gfx/graphics.h"
#include "gfx/pixmap.h"
#include "gfx/pixmap_loader.h"

namespace {

struct ImageDefaults {
  // Masked | filtered, which is 3.
  int flags = IMAGE_MASKED | IMAGE_FILTERED;
  int mask_r = 0, mask_g = 0, mask_b = 0;
  int auto_centre = 0;
};

ImageDefaults& Defaults() {
  static ImageDefaults defaults;
  return defaults;
}

int ResolveFlags(int flags) {
  return flags == -1 ? Defaults().flags : flags;
}

std::shared_ptr<TImage> AutoCentred(std::shared_ptr<TImage> image) {
  if (image && Defaults().auto_centre) CentreImageHandle(image);
  return image;
}

}  // namespace

std::shared_ptr<TImage> TImage::Create(int width, int height, int frames, int flags, int mask_r,
                                       int mask_g, int mask_b) {
  auto image = std::make_shared<TImage>();
  image->width = width;
  image->height = height;
  image->flags = flags;
  image->mask_r = mask_r;
  image->mask_g = mask_g;
  image->mask_b = mask_b;
  // A count of zero or less gives an image with no frames, which DrawImageFrame never draws.
  const size_t n = frames > 0 ? static_cast<size_t>(frames) : 0;
  image->pixmaps.resize(n);
  image->frames.resize(n);
  // A tag of 0 never matches GraphicsSeq, which is never 0, so the first Frame call builds the
  // texture.
  image->seqs.assign(n, 0);
  return image;
}

std::shared_ptr<TImage> TImage::Load(std::shared_ptr<TPixmap> pixmap, int flags, int mask_r,
                                     int mask_g, int mask_b) {
  if (!pixmap) return nullptr;
  auto image = Create(pixmap->width, pixmap->height, 1, flags, mask_r, mask_g, mask_b);
  image->SetPixmap(0, std::move(pixmap));
  return image;
}

std::shared_ptr<TImage> TImage::Load(const std::string& url, int flags, int mask_r, int mask_g,
                                     int mask_b) {
  return Load(ReadPixmap(url), flags, mask_r, mask_g, mask_b);
}

std::shared_ptr<TImage> TImage::LoadAnim(std::shared_ptr<TPixmap> pixmap, int cell_w, int cell_h,
                                         int first, int count, int flags, int mask_r, int mask_g,
                                         int mask_b) {
  if (!pixmap || cell_w <= 0 || cell_h <= 0 || first < 0 || count <= 0) return nullptr;
  // A 100 x 40 sheet cut into 32 x 32 cells gives 3 across and 1 down, so first + count may be at
  // most 3; leftover edges are ignored.
  const int across = pixmap->width / cell_w;
  const int down = pixmap->height / cell_h;
  if (across == 0 || first + count > across * down) return nullptr;
  auto image = Create(cell_w, cell_h, count, flags, mask_r, mask_g, mask_b);
  for (int i = 0; i < count; ++i) {
    const int cell = first + i;
    auto window =
        pixmap->Window((cell % across) * cell_w, (cell / across) * cell_h, cell_w, cell_h);
    image->SetPixmap(i, window->Copy());
  }
  return image;
}

void TImage::SetPixmap(int index, std::shared_ptr<TPixmap> pixmap) {
  // Only pixmaps without an alpha channel get the mask colour applied; pixmaps that have alpha are
  // kept as they are.
  if ((flags & IMAGE_MASKED) && pixmap && !FormatHasAlpha(pixmap->format)) {
    pixmap = ApplyMaskColour(*pixmap, mask_r, mask_g, mask_b);
  }
  pixmaps[index] = std::move(pixmap);
  // The old texture no longer matches these pixels, so the next Frame call rebuilds it.
  seqs[index] = 0;
  frames[index] = nullptr;
}

std::shared_ptr<TPixmap> TImage::Lock(int index, int /*read*/, int write) {
  // The read flag is ignored; writing invalidates the texture in the same way SetPixmap does.
  if (write != 0) {
    seqs[index] = 0;
    frames[index] = nullptr;
  }
  if (!pixmaps[index]) pixmaps[index] = TPixmap::Create(width, height, PIX_RGBA8888, 4);
  return pixmaps[index];
}

std::shared_ptr<TImageFrame> TImage::Frame(int index) {
  if (seqs[index] != GraphicsSeq()) {
    auto driver = CurrentDraw2DDriver();
    // Drop the stale texture first: the rebuild may fail.
    frames[index] = nullptr;
    seqs[index] = 0;
    // Lock with write 0 keeps the tag, and makes a pixmap when the frame has none.
    if (driver) frames[index] = driver->CreateFrameFromPixmap(Lock(index, 1, 0), flags);
    // Tagged only on success, so a failed build is tried again on the next call.
    seqs[index] = frames[index] ? GraphicsSeq() : 0;
  }
  return frames[index];
}

void SetDefaultImageFlags(int flags) {
  if (flags != -1) Defaults().flags = flags;
}

int GetDefaultImageFlags() {
  return Defaults().flags;
}

void SetImageMaskColour(int r, int g, int b) {
  Defaults().mask_r = r;
  Defaults().mask_g = g;
  Defaults().mask_b = b;
}

void SetAutoCentreImages(int on) {
  Defaults().auto_centre = on;
}

std::shared_ptr<TImage> LoadImageResource(const std::string& source, int flags) {
  const ImageDefaults& d = Defaults();
  return AutoCentred(TImage::Load(source, ResolveFlags(flags), d.mask_r, d.mask_g, d.mask_b));
}

std::shared_ptr<TImage> LoadImageResource(std::shared_ptr<TPixmap> pixmap, int flags) {
  const ImageDefaults& d = Defaults();
  return AutoCentred(
      TImage::Load(std::move(pixmap), ResolveFlags(flags), d.mask_r, d.mask_g, d.mask_b));
}

std::shared_ptr<TImage> CreateBlankImage(int width, int height, int frames, int flags) {
  const ImageDefaults& d = Defaults();
  // Blank images are always dynamic, whatever flags were asked for.
  return AutoCentred(TImage::Create(width, height, frames, ResolveFlags(flags) | IMAGE_DYNAMIC,
                                    d.mask_r, d.mask_g, d.mask_b));
}

void CentreImageHandle(const std::shared_ptr<TImage>& image) {
  if (!image) return;
  // A 33 x 20 image gets its handle at (16.5, 10).
  image->handle_x = static_cast<float>(image->width) * 0.5f;
  image->handle_y = static_cast<float>(image->height) * 0.5f;
}

void SetImageHandle(const std::shared_ptr<TImage>& image, float x, float y) {
  if (!image) return;
  image->handle_x = x;
  image->handle_y = y;
}

int ImageWidth(const std::shared_ptr<TImage>& image) {
  return image ? image->width : 0;
}
int ImageHeight(const std::shared_ptr<TImage>& image) {
  return image ? image->height : 0;
}

void DrawImageFrame(const std::shared_ptr<TImage>& image, float x, float y, int frame) {
  // Out-of-range frames and frames whose texture cannot be built draw nothing.
  if (!image || frame < 0 || frame >= static_cast<int>(image->frames.size())) return;
  auto f = image->Frame(frame);
  if (!f) return;
  float ox = 0.0f, oy = 0.0f;
  GetDrawOrigin(ox, oy);
  // With the handle at (16, 16) on a 32 x 32 image drawn at (100, 50) and origin (0, 0), the local
  // rectangle (-16, -16)-(16, 16) is translated by (100, 50), so the handle lands on (100, 50).
  const float hx = image->handle_x, hy = image->handle_y;
  f->Draw(-hx, -hy, -hx + static_cast<float>(image->width), -hy + static_cast<float>(image->height),
          x + ox, y + oy);
}
