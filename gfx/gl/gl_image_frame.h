#pragma once
// An image frame as an OpenGL texture made in the shared context.

#include <cstdint>
#include <functional>
#include <memory>

#include "gfx/gl/gl_frame.h"
#include "gfx/image.h"

class TPixmap;

class TGLImageFrame : public TImageFrame, public std::enable_shared_from_this<TGLImageFrame> {
 public:
  ~TGLImageFrame() override;
  void Draw(float x0, float y0, float x1, float y1, float tx, float ty) override;

  // Call with the shared context current. Throws std::runtime_error("Unable
  // to calculate tex size") when no texture size is accepted.
  static std::shared_ptr<TGLImageFrame> CreateFromPixmap(const std::shared_ptr<TPixmap>& pixmap,
                                                         int flags);

  float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
  unsigned name = 0;
  int seq = 0;
  // Its pixels never change: a new picture is a new frame.
  uint64_t id = GLNewTextureId();
};

// Powers of two at or above w and h, halved while `accepted` refuses them.
// Throws std::runtime_error("Unable to calculate tex size") when 1 x 1 is
// refused.
void FitTextureSize(int& w, int& h, const std::function<bool(int, int)>& accepted);
// Sets the bound texture's wrapping and filters for image `flags` and
// defines every level it needs (all down to 1 x 1 when mipmapped), each from
// `pixels` when given (at least w x h RGBA), else undefined.
void GLDefineTexture(int w, int h, int flags, const void* pixels = nullptr);
// The GL proxy-texture answer for an RGBA texture of w x h.
bool GLAcceptsTextureSize(int w, int h);
