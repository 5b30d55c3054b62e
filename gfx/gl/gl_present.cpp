/*
 * Presents a fixed-size surface on a drawable of another size. The surface is drawn into a
 * texture-backed EXT framebuffer object; at each present that texture is drawn scaled and offset
 * onto the window's own framebuffer, the rest in black. The result is then handed on by swap, by
 * copying sub-buffers, or not at all, and the object is bound again for drawing. All state lives
 * in the TGLContextRecord: create the target, set the filter when the scale changes, call
 * PresentScaled each frame, and destroy the target with the context current.
 */
#include "gfx/gl/gl_present.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/gl/gl_sub_buffer.h"
#include "gfx/pixmap.h"

namespace {

struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSEXTPROC gen = nullptr;
  PFNGLDELETEFRAMEBUFFERSEXTPROC del = nullptr;
  PFNGLBINDFRAMEBUFFEREXTPROC bind = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DEXTPROC attach = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC status = nullptr;
  bool loaded = false;
};

const FramebufferCalls& Calls() {
  // The entry points are looked up once, on the first call, and kept for the process; loaded is
  // set only when all five were found.
  static FramebufferCalls calls = [] {
    FramebufferCalls c;
    if (!SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object")) return c;
    c.gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSEXTPROC>(
        SDL_GL_GetProcAddress("glGenFramebuffersEXT"));
    c.del = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSEXTPROC>(
        SDL_GL_GetProcAddress("glDeleteFramebuffersEXT"));
    c.bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(
        SDL_GL_GetProcAddress("glBindFramebufferEXT"));
    c.attach = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DEXTPROC>(
        SDL_GL_GetProcAddress("glFramebufferTexture2DEXT"));
    c.status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>(
        SDL_GL_GetProcAddress("glCheckFramebufferStatusEXT"));
    c.loaded = c.gen && c.del && c.bind && c.attach && c.status;
    return c;
  }();
  return calls;
}

// Must match the texture size CreatePresentTarget allocates, because PresentScaled derives u1/v1
// from it; e.g. 320 gives 512.
int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

}  // namespace

bool CreatePresentTarget(TGLContextRecord& rec, std::string& error) {
  const FramebufferCalls& fb = Calls();
  if (!fb.loaded) {
    error = "OpenGL framebuffer objects are not available";
    return false;
  }
  // Power-of-two storage works everywhere; the surface is its bottom-left
  // corner, so viewport, scissor and pixel reads need no offset.
  const int tex_w = PowerOfTwoAtLeast(rec.width), tex_h = PowerOfTwoAtLeast(rec.height);
  GLint old_binding = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &old_binding);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex_w, tex_h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The drawing driver keeps track of what is bound.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(old_binding));

  GLuint fbo = 0;
  fb.gen(1, &fbo);
  fb.bind(GL_FRAMEBUFFER_EXT, fbo);
  fb.attach(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
  // An incomplete object is unbound and both names are deleted, so the record keeps fbo 0 and
  // direct drawing.
  if (fb.status(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
    fb.bind(GL_FRAMEBUFFER_EXT, 0);
    fb.del(1, &fbo);
    glDeleteTextures(1, &texture);
    error = "OpenGL framebuffer for the scaled surface is incomplete";
    return false;
  }
  // The object stays bound, so drawing goes into the surface from here on.
  rec.fbo = fbo;
  rec.fbo_texture = texture;
  SetPresentFilter(rec);
  return true;
}

void SetPresentFilter(TGLContextRecord& rec) {
  if (!rec.fbo_texture) return;
  // A scale of 2.0 samples nearest and keeps pixels sharp; 1.5 samples linear.
  const GLint filter = std::floor(rec.scale) == rec.scale ? GL_NEAREST : GL_LINEAR;
  GLint old_binding = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &old_binding);
  glBindTexture(GL_TEXTURE_2D, rec.fbo_texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(old_binding));
}

void DestroyPresentTarget(TGLContextRecord& rec) {
  const FramebufferCalls& fb = Calls();
  if (rec.fbo && fb.loaded) {
    // The window's framebuffer is bound first, so nothing is left bound to a deleted object.
    fb.bind(GL_FRAMEBUFFER_EXT, 0);
    GLuint fbo = rec.fbo;
    fb.del(1, &fbo);
  }
  if (rec.fbo_texture) {
    GLuint texture = rec.fbo_texture;
    glDeleteTextures(1, &texture);
  }
  rec.fbo = rec.fbo_texture = 0;
}

void PresentScaled(TGLContextRecord& rec, std::shared_ptr<TPixmap>* capture,
                   const std::vector<TGLRect>* damage) {
  const FramebufferCalls& fb = Calls();
  // The surface fills only the bottom-left part of the texture: width 300 in 512 gives u1 of about
  // 0.586.
  const float u1 = static_cast<float>(rec.width) / PowerOfTwoAtLeast(rec.width);
  const float v1 = static_cast<float>(rec.height) / PowerOfTwoAtLeast(rec.height);
  const float x0 = static_cast<float>(rec.offset_x), y0 = static_cast<float>(rec.offset_y);
  // E.g. width 320, scale 2.5 and offset_x 40 give x1 = 40 + 800 = 840.
  const float x1 = x0 + rec.width * rec.scale, y1 = y0 + rec.height * rec.scale;
  // A swap always presents the whole back buffer, so damage is honoured only by the other two
  // ways.
  const bool partial = damage && rec.present != TGLContextRecord::Present::kSwap;

  // Every attribute and both matrices are saved here, so the pops at the end return the drawing
  // driver to the state it expects.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Top-left origin with y down, in drawable pixels, matching offset_x/offset_y.
  glOrtho(0, rec.drawable_w, rec.drawable_h, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  fb.bind(GL_FRAMEBUFFER_EXT, 0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glViewport(0, 0, rec.drawable_w, rec.drawable_h);
  // Only a full present clears, which paints the bars black; a partial one leaves the kept pixels
  // outside the scissors alone.
  if (!partial) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, rec.fbo_texture);
  // REPLACE takes the texel unchanged, so the current colour does not tint the picture.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glColor4ub(255, 255, 255, 255);
  // Texture rows run bottom-up, the window's y runs down.
  const auto picture = [&] {
    glBegin(GL_QUADS);
    glTexCoord2f(0, v1);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y0);
    glTexCoord2f(u1, 0);
    glVertex2f(x1, y1);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y1);
    glEnd();
  };
  // The window pixels each damaged rectangle reaches (GL's rows, from the
  // bottom). The whole picture is drawn under a scissor, so that every pixel
  // comes out as in a full present; a filtered scale also reads the
  // neighbouring surface pixels.
  std::vector<TGLRect> reached;
  if (partial) {
    // Linear sampling at a fractional scale blends in neighbouring pixels, so each rectangle is
    // widened by one surface pixel. At scale 1.5, left 10 becomes 9 and reaches window x from
    // floor(x0 + 13.5).
    const int margin = std::floor(rec.scale) == rec.scale ? 0 : 1;
    for (const TGLRect& r : *damage) {
      const int left = std::max(0, r.left - margin), right = std::min(rec.width, r.right + margin);
      const int top = std::max(0, r.top - margin), bottom = std::min(rec.height, r.bottom + margin);
      const int wx0 = static_cast<int>(std::floor(x0 + left * rec.scale));
      const int wx1 = static_cast<int>(std::ceil(x0 + right * rec.scale));
      const int wy0 = static_cast<int>(std::floor(y0 + top * rec.scale));
      const int wy1 = static_cast<int>(std::ceil(y0 + bottom * rec.scale));
      // Flips to GL rows: with drawable_h 600, wy0 100 and wy1 130 give rows 470 to 500.
      reached.push_back({wx0, rec.drawable_h - wy1, wx1, rec.drawable_h - wy0});
    }
    glEnable(GL_SCISSOR_TEST);
    for (const TGLRect& w : reached) {
      glScissor(w.left, w.top, w.right - w.left, w.bottom - w.top);
      picture();
    }
    glDisable(GL_SCISSOR_TEST);
  } else {
    picture();
  }

  // The capture is read before the picture is handed on, since a swap may leave the back buffer
  // undefined.
  if (capture) *capture = ReadDrawable(rec);
  switch (rec.present) {
    case TGLContextRecord::Present::kCopySubBuffer:
      // A full present copies the whole drawable; the rectangles are merged by GLMergeNearbyRects
      // before they are copied.
      if (!partial) reached.assign(1, {0, 0, rec.drawable_w, rec.drawable_h});
      for (const TGLRect& w : GLMergeNearbyRects(reached, kCopyCost))
        GLCopySubBuffer(w.left, w.top, w.right - w.left, w.bottom - w.top);
      break;
    case TGLContextRecord::Present::kKeptDrawable:
      // The drawable already shows what was drawn into it.
      break;
    case TGLContextRecord::Present::kSwap:
      SDL_GL_SwapWindow(rec.window);
      break;
  }

  // Binding the surface's object again sends the next frame's drawing back into the surface.
  fb.bind(GL_FRAMEBUFFER_EXT, rec.fbo);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

std::shared_ptr<TPixmap> ReadDrawable(const TGLContextRecord& rec) {
  const int w = rec.drawable_w, h = rec.drawable_h;
  // An empty drawable gives null rather than a pixmap.
  if (w <= 0 || h <= 0) return nullptr;
  auto pixmap = TPixmap::Create(w, h, PIX_RGBA8888, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, pixmap->pitch / 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixmap->pixels);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // The rows came bottom-up.
  std::vector<uint8_t> row(static_cast<std::size_t>(pixmap->pitch));
  // Swaps the top and bottom rows working inward; with an odd height the middle row stays where it
  // is.
  for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
    std::memcpy(row.data(), pixmap->PixelPtr(0, top), row.size());
    std::memcpy(pixmap->PixelPtr(0, top), pixmap->PixelPtr(0, bottom), row.size());
    std::memcpy(pixmap->PixelPtr(0, bottom), row.data(), row.size());
  }
  return pixmap;
}
