#include "gfx/gl/gl_frame_throttle.h"

#include <SDL.h>
#include <SDL_opengl.h>

namespace {

struct SyncCalls {
  PFNGLFENCESYNCPROC fence = nullptr;
  PFNGLCLIENTWAITSYNCPROC wait = nullptr;
  PFNGLDELETESYNCPROC remove = nullptr;
  bool loaded = false;
};

const SyncCalls& Calls() {
  static SyncCalls calls = [] {
    SyncCalls c;
    if (!SDL_GL_ExtensionSupported("GL_ARB_sync")) return c;
    c.fence = reinterpret_cast<PFNGLFENCESYNCPROC>(SDL_GL_GetProcAddress("glFenceSync"));
    c.wait = reinterpret_cast<PFNGLCLIENTWAITSYNCPROC>(SDL_GL_GetProcAddress("glClientWaitSync"));
    c.remove = reinterpret_cast<PFNGLDELETESYNCPROC>(SDL_GL_GetProcAddress("glDeleteSync"));
    c.loaded = c.fence && c.wait && c.remove;
    return c;
  }();
  return calls;
}

// The last presented frame's fence and the context it was made in.
struct Pending {
  GLsync fence = nullptr;
  const void* context = nullptr;
};

Pending& State() {
  static Pending pending;
  return pending;
}

// Long enough for any real frame, short enough that a wedged driver does not
// freeze the program for good.
constexpr GLuint64 kWaitLimitNs = 1'000'000'000;

}  // namespace

void WaitForPreviousFrame(const void* context) {
  const SyncCalls& gl = Calls();
  if (!gl.loaded) return;
  Pending& p = State();
  GLsync previous = p.fence;
  const bool same_surface = p.context == context;
  p.fence = gl.fence(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  p.context = context;
  if (!previous) return;
  if (same_surface) gl.wait(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitLimitNs);
  gl.remove(previous);
}
