/*
 * Reaches GLX through SDL's loader, by name, and checks once whether a back-buffer rectangle can
 * be copied to the current drawable. That needs the x11 video driver, all six entry points, a
 * current display and context, and the extension listed for that context's screen. GLCopySubBuffer
 * then copies such a rectangle, or does nothing when the check failed. The result of the first
 * check is cached for the process.
 */
#include "gfx/gl/gl_sub_buffer.h"

#include <SDL.h>

#include <cstring>

namespace {

// GLX through the loader SDL uses, so no X headers or libraries are linked.
using GetCurrentDisplay = void* (*)();
using GetCurrentDrawable = unsigned long (*)();
using GetCurrentContext = void* (*)();
using QueryContext = int (*)(void*, void*, int, int*);
using QueryExtensionsString = const char* (*)(void*, int);
using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);

constexpr int kGlxScreen = 0x800C;

struct GlxCalls {
  GetCurrentDisplay display = nullptr;
  GetCurrentDrawable drawable = nullptr;
  CopySubBuffer copy = nullptr;
  bool usable = false;
};

template <class F>
F Lookup(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

bool HasExtension(const char* list, const char* name) {
  const std::size_t n = std::strlen(name);
  // Matches whole words only. With "GL_XY GL_X" and "GL_X", the hit at the start is rejected
  // because 'Y' follows it; the search resumes past it and accepts the second hit.
  for (const char* p = list; p && (p = std::strstr(p, name)); p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

GlxCalls Probe() {
  GlxCalls c;
  const char* driver = SDL_GetCurrentVideoDriver();
  // Any other video driver leaves usable false, so copying stays off.
  if (!driver || std::strcmp(driver, "x11") != 0) return c;
  c.display = Lookup<GetCurrentDisplay>("glXGetCurrentDisplay");
  c.drawable = Lookup<GetCurrentDrawable>("glXGetCurrentDrawable");
  const auto context = Lookup<GetCurrentContext>("glXGetCurrentContext");
  const auto query = Lookup<QueryContext>("glXQueryContext");
  const auto extensions = Lookup<QueryExtensionsString>("glXQueryExtensionsString");
  c.copy = Lookup<CopySubBuffer>("glXCopySubBufferMESA");
  if (!c.display || !c.drawable || !context || !query || !extensions || !c.copy) return c;
  void* display = c.display();
  void* current = context();
  int screen = 0;
  // A nonzero answer from the context query counts as failure.
  if (!display || !current || query(display, current, kGlxScreen, &screen) != 0) return c;
  c.usable = HasExtension(extensions(display, screen), "GLX_MESA_copy_sub_buffer");
  return c;
}

const GlxCalls& Calls() {
  // Probed on the first call with whatever context is current then; later calls reuse that answer.
  static const GlxCalls calls = Probe();
  return calls;
}

}  // namespace

bool GLCanCopySubBuffer() {
  return Calls().usable;
}

void GLCopySubBuffer(int x, int y, int width, int height) {
  const GlxCalls& c = Calls();
  // Zero or negative sizes and an unusable probe make the call do nothing.
  if (!c.usable || width <= 0 || height <= 0) return;
  c.copy(c.display(), c.drawable(), x, y, width, height);
}
