/*
 * Two pixmaps match when their sizes agree and each row's first width*4 bytes are identical.
 */
#pragma once
// Two captured frames with the same pixels.

#include <cstring>

#include "gfx/pixmap.h"

inline bool SamePicture(const TPixmap& a, const TPixmap& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(a.PixelPtr(0, y), b.PixelPtr(0, y), static_cast<size_t>(a.width) * 4) != 0)
      return false;
  }
  return true;
}
