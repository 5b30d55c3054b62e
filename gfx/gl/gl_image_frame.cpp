/*
 * Builds image frames as GL textures and draws them. CreateFromPixmap chooses a power-of-two size
 * that the GL proxy check accepts, shrinks the pixmap when the texture is smaller, and pads it to
 * the texture size. It then defines the storage with GLDefineTexture and uploads every level into
 * it. u1/v1 keep the drawing to the image's own part of the texture. Draw hands the transformed
 * quad to the 2D recorder, and the destructor releases the texture through the shared context.
 */
#include "gfx/gl/gl_image_frame.h"

#include <SDL_opengl.h>

#include <stdexcept>

#include "gfx/gl/gl_draw2d_driver.h"
#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/graphics.h"
#include "gfx/pixmap.h"
#include "gfx/texture_pixmaps.h"

namespace {

// Smallest power of two not below n, e.g. 300 gives 512; 1 or less gives 1.
int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

void UploadLevel(const TPixmap& pixmap, int level) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The row length is counted in pixels from the pitch, so padding bytes at the end of each row
  // are skipped.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pixmap.pitch / BytesPerPixel(pixmap.format));
  glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, pixmap.width, pixmap.height, GL_RGBA,
                  GL_UNSIGNED_BYTE, pixmap.pixels);
}

// Level 0 is the pixmap itself; each pixmap that NextMipLevel returns goes to the next level until
// it returns null. The row length is then put back to 0 so later uploads read tightly packed rows.
void Upload(std::shared_ptr<TPixmap> pixmap, int flags) {
  int level = 0;
  UploadLevel(*pixmap, level);
  if (flags & IMAGE_MIPMAPPED)
    while ((pixmap = NextMipLevel(*pixmap))) UploadLevel(*pixmap, ++level);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

}  // namespace

void GLDefineTexture(int w, int h, int flags, const void* pixels) {
  const bool mipmapped = (flags & IMAGE_MIPMAPPED) != 0;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (flags & IMAGE_FILTERED) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
  }
  int level = 0;
  while (true) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Halving w and h separately reaches 1 x 1: 8 x 2 gives 8x2, 4x1, 2x1, 1x1, four levels.
    if (!mipmapped || (w == 1 && h == 1)) break;
    if (w >= 2) w /= 2;
    if (h >= 2) h /= 2;
    ++level;
  }
}

void FitTextureSize(int& w, int& h, const std::function<bool(int, int)>& accepted) {
  // 300 x 200 starts at 512 x 256; if that is refused, both halve to 256 x 128, and so on.
  w = NextPowerOfTwo(w);
  h = NextPowerOfTwo(h);
  while (!accepted(w, h)) {
    if (w == 1 && h == 1) throw std::runtime_error("Unable to calculate tex size");
    if (w > 1) w /= 2;
    if (h > 1) h /= 2;
  }
}

bool GLAcceptsTextureSize(int w, int h) {
  glTexImage2D(GL_PROXY_TEXTURE_2D, 0, 4, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  GLint width = 0;
  glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  // A proxy texture that does not fit reports width 0.
  return width != 0;
}

std::shared_ptr<TGLImageFrame> TGLImageFrame::CreateFromPixmap(
    const std::shared_ptr<TPixmap>& source, int flags) {
  int tex_w = source->width, tex_h = source->height;
  FitTextureSize(tex_w, tex_h, GLAcceptsTextureSize);
  // a x b is the part of the texture the image fills. At 300 x 200 in 256 x 128 the image is
  // resampled down to 256 x 128; in 512 x 256 it stays 300 x 200.
  const int a = std::min(source->width, tex_w), b = std::min(source->height, tex_h);
  std::shared_ptr<TPixmap> pixmap = source;
  if (a < source->width || b < source->height) pixmap = ResamplePixmap(*pixmap, a, b);

  // Padding fills the texture when the image is smaller, and it also converts any other format,
  // since UploadLevel sends RGBA bytes.
  if (a < tex_w || b < tex_h || pixmap->format != PIX_RGBA8888)
    pixmap = PadToTexture(*pixmap, tex_w, tex_h);

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Storage is defined without pixels here, so Upload's sub-image writes must come after this
  // call.
  GLDefineTexture(tex_w, tex_h, flags);
  Upload(pixmap, flags);

  auto frame = std::make_shared<TGLImageFrame>();
  frame->name = texture;
  // 300 x 200 in 512 x 256 gives u1 of about 0.586 and v1 of about 0.781.
  frame->u1 = static_cast<float>(a) / static_cast<float>(tex_w);
  frame->v1 = static_cast<float>(b) / static_cast<float>(tex_h);
  frame->seq = GraphicsSeq();
  return frame;
}

TGLImageFrame::~TGLImageFrame() {
  // seq 0 or name 0 means there is no texture to release; setting seq to 0 afterwards makes a
  // second pass do nothing.
  if (seq == 0 || name == 0) return;
  GLForgetTexture(name);
  DeleteSharedTexture(name);
  seq = 0;
}

void TGLImageFrame::Draw(float x0, float y0, float x1, float y1, float tx, float ty) {
  float ix, iy, jx, jy;
  GLTransform(ix, iy, jx, jy);
  const auto corner = [&](float u, float v, float lx, float ly) {
    TGLVertex c;
    // Each corner is mapped through GLTransform's 2x2 matrix and then moved by tx, ty. With ix 1,
    // iy 0, jx 0, jy 1, corner (x0, y0) lands at (x0 + tx, y0 + ty).
    c.x = lx * ix + ly * iy + tx;
    c.y = lx * jx + ly * jy + ty;
    c.u = u;
    c.v = v;
    return c;
  };
  const TGLVertex corners[4] = {corner(u0, v0, x0, y0), corner(u1, v0, x1, y0),
                                corner(u1, v1, x1, y1), corner(u0, v1, x0, y1)};
  // lock() yields null when the frame is not owned by a shared_ptr.
  GLRecordTexturedQuad({name, id, 0}, false, corners, weak_from_this().lock());
}
