/*
 * Builds texture-ready RGBA pixmaps. PadToTexture places an image in a larger cleared pixmap and
 * copies its edge pixels outward; NextMipLevel halves a level's sides.
 */
#include "gfx/texture_pixmaps.h"

#include "gfx/pixmap.h"

std::shared_ptr<TPixmap> PadToTexture(const TPixmap& image, int tex_w, int tex_h) {
  const int a = image.width, b = image.height;
  if (a <= 0 || b <= 0 || tex_w < a || tex_h < b) return nullptr;
  // An exact fit is only converted to RGBA, with no padding.
  if (a == tex_w && b == tex_h) return image.Convert(PIX_RGBA8888);
  auto padded = TPixmap::Create(tex_w, tex_h, PIX_RGBA8888, 4);
  padded->ClearPixels(0);
  padded->Paste(image, 0, 0);
  if (a < tex_w) padded->Paste(*image.Window(a - 1, 0, 1, b), a, 0);
  if (b < tex_h) padded->Paste(*image.Window(0, b - 1, a, 1), 0, b);
  if (a < tex_w && b < tex_h) padded->Paste(*image.Window(a - 1, b - 1, 1, 1), a, b);
  return padded;
}

std::shared_ptr<TPixmap> NextMipLevel(const TPixmap& level) {
  const int w = level.width, h = level.height;
  if (w <= 1 && h <= 1) return nullptr;
  return ResamplePixmap(level, w > 1 ? w / 2 : 1, h > 1 ? h / 2 : 1);
}
