#pragma once
// The pixels a filtered texture is made of, shared by image frames and the
// glyph atlas so that both sample the very same texels.

#include <memory>

class TPixmap;

// `image` at the top-left of a tex_w x tex_h RGBA pixmap (sizes at least the
// image's), with its last column and row repeated once so linear filtering at
// the right and bottom edges samples the image, and zeros beyond. Null for an
// empty image.
std::shared_ptr<TPixmap> PadToTexture(const TPixmap& image, int tex_w, int tex_h);
// The next mip level: each side above 1 halved by ResamplePixmap. Null once
// the level is 1 x 1.
std::shared_ptr<TPixmap> NextMipLevel(const TPixmap& level);
