#include "gfx/gl/gl_graphics_driver.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "gfx/pixmap.h"

#include "gfx/gl/gl_frame_throttle.h"
#include "gfx/gl/gl_present.h"
#include "gfx/gl/gl_sub_buffer.h"
#include "platform/display_loss.h"
#include "platform/input.h"
#include "platform/process.h"

namespace {

// Images held in program-wide variables outlive this module's statics; their
// textures must not reach back into destroyed state.
constinit bool gl_state_alive = false;

struct GLState {
  bool video_ready = false;
  std::shared_ptr<TGLContextRecord> shared;
  std::vector<std::shared_ptr<TGLContextRecord>> contexts;  // newest first
  TGLContextRecord* current = nullptr;
  TGLContextRecord* graphics = nullptr;  // context of the driver's current graphics
  int last_interval = -1;
  bool capture_on = false;
  std::shared_ptr<TPixmap> captured;

  GLState() { gl_state_alive = true; }
  ~GLState() { gl_state_alive = false; }
  GLState(const GLState&) = delete;
  GLState& operator=(const GLState&) = delete;
};

GLState& State() {
  static GLState state;
  return state;
}

void MakeContextCurrent(TGLContextRecord* rec);

void ToggleSharedContext() {
  GLState& st = State();
  if (!st.shared) return;
  if (st.current != st.shared.get()) {
    // Leaving a drawing context hands its frame so far to the renderer, and
    // the rest of the frame needs a fresh scene. llvmpipe allocates one when
    // the old is still being drawn and keeps every scene it ever had (about
    // 1.5 MiB each): textures made lazily mid-frame, a glyph at a time, grew
    // that pool to some 20 scenes. Waiting here lets it reuse the one it has.
    if (st.current) glFinish();
    MakeContextCurrent(st.shared.get());
  } else {
    MakeContextCurrent(st.graphics);
  }
}

void MakeContextCurrent(TGLContextRecord* rec) {
  GLState& st = State();
  if (st.current == rec) return;
  if (rec) {
    SDL_GL_MakeCurrent(rec->window, static_cast<SDL_GLContext>(rec->context));
  } else {
    SDL_GL_MakeCurrent(nullptr, nullptr);
  }
  st.current = rec;
}

// An X server need not keep a covered window's pixels, nor those of one
// minimised, resized or whose focus moved (a compositor may redraw it then):
// whatever it lost is repainted.
int WatchWindowEvents(void*, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT) return 0;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      for (const auto& rec : State().contexts) {
        if (rec->window && SDL_GetWindowID(rec->window) == event->window.windowID) rec->lost = true;
      }
      break;
    default:
      break;
  }
  return 0;
}

// With the context current: whether it fills pixels on the CPU.
bool SoftwareRenderer() {
  int accelerated = 1;
  if (SDL_GL_GetAttribute(SDL_GL_ACCELERATED_VISUAL, &accelerated) == 0 && accelerated == 0)
    return true;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software", "software"}) {
    if (SDL_strstr(name, soft)) return true;
  }
  return false;
}

// SDL falls back to its invisible offscreen driver when no display is
// reachable; a game nobody can see is a failure unless asked for.
bool EnsureVideo(std::string& error) {
  GLState& st = State();
  if (st.video_ready) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  const char* chosen = SDL_GetCurrentVideoDriver();
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  const bool invisible =
      chosen && (SDL_strcmp(chosen, "offscreen") == 0 || SDL_strcmp(chosen, "dummy") == 0 ||
                 SDL_strcmp(chosen, "evdev") == 0);
  if (invisible && !(requested && SDL_strcasecmp(requested, chosen) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display available (DISPLAY or WAYLAND_DISPLAY not usable)";
    return false;
  }
  WatchDisplayConnection(chosen);
  SDL_AddEventWatch(WatchWindowEvents, nullptr);
  st.video_ready = true;
  return true;
}

void RequestPixelFormat(int flags) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 1);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, (flags & GFX_ALPHABUFFER) ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (flags & GFX_DEPTHBUFFER) ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (flags & GFX_STENCILBUFFER) ? 1 : 0);
  const int accum = (flags & GFX_ACCUMBUFFER) ? 1 : 0;
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, accum);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (flags & GFX_BACKBUFFER) ? 1 : 0);
}

// The hidden context every other one shares names with. Failure is reported
// like any other surface failure rather than ending the program.
bool EnsureSharedContext(std::string& error) {
  GLState& st = State();
  if (st.shared) return true;
  if (!EnsureVideo(error)) return false;
  auto rec = std::make_shared<TGLContextRecord>();
  for (int buffered : {0, static_cast<int>(GFX_BACKBUFFER)}) {
    RequestPixelFormat(buffered);
    rec->window = SDL_CreateWindow("", 0, 0, 1, 1,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!rec->window) continue;
    rec->context = SDL_GL_CreateContext(rec->window);
    if (rec->context) break;
    SDL_DestroyWindow(rec->window);
    rec->window = nullptr;
  }
  if (!rec->context) {
    error = SDL_GetError();
    return false;
  }
  rec->mode = 0;
  rec->width = rec->height = 1;
  rec->live = true;
  st.shared = rec;
  st.current = rec.get();  // SDL made it current
  return true;
}

// Where the surface lands in the drawable: scaled to fit, aspect kept.
void ComputePresentation(TGLContextRecord& rec) {
  SDL_GL_GetDrawableSize(rec.window, &rec.drawable_w, &rec.drawable_h);
  if (rec.drawable_w <= 0 || rec.drawable_h <= 0) {
    rec.drawable_w = rec.width;
    rec.drawable_h = rec.height;
  }
  rec.scale = std::min(static_cast<float>(rec.drawable_w) / static_cast<float>(rec.width),
                       static_cast<float>(rec.drawable_h) / static_cast<float>(rec.height));
  // A whole factor keeps every surface pixel the same square (scan lines
  // stay even) and lets the copy skip filtering.
  if (rec.mode == 3 && !rec.smooth && rec.scale >= 1.0f) rec.scale = std::floor(rec.scale);
  rec.offset_x = static_cast<int>((rec.drawable_w - rec.width * rec.scale) / 2.0f);
  rec.offset_y = static_cast<int>((rec.drawable_h - rec.height * rec.scale) / 2.0f);
}

// A window manager may still resize the window after it was shown (going
// full screen, for one); the presentation follows the drawable it gets.
void FollowDrawableSize(TGLContextRecord& rec) {
  if (rec.mode < 2) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(rec.window, &w, &h);
  if (w <= 0 || h <= 0 || (w == rec.drawable_w && h == rec.drawable_h)) return;
  rec.lost = true;
  ComputePresentation(rec);
  std::string error;
  if (!rec.fbo && (w != rec.width || h != rec.height) && !CreatePresentTarget(rec, error)) {
    SetGraphicsError(error);
  }
  if (rec.fbo) SetPresentFilter(rec);
  if (State().graphics == &rec) SetInputWindow(rec.window, rec.scale, rec.offset_x, rec.offset_y);
}

// Damage frames on a software renderer unless asked otherwise; how their
// damage reaches the window.
void ChooseFrames(TGLContextRecord& rec) {
  const TFrameMode mode = RequestedFrameMode();
  rec.keeps_frames =
      mode == TFrameMode::kDamage || (mode == TFrameMode::kAutomatic && SoftwareRenderer());
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && SDL_strcmp(driver, "offscreen") == 0) {
    // A pbuffer: its swap does nothing, and it keeps what is drawn into it.
    rec.present = TGLContextRecord::Present::kKeptDrawable;
  } else if (GLCanCopySubBuffer()) {
    rec.present = TGLContextRecord::Present::kCopySubBuffer;
  } else {
    rec.present = TGLContextRecord::Present::kSwap;
  }
}

// The back buffer is the surface: the damage, or all of it, goes to the
// window by rec.present.
void PresentUnscaled(TGLContextRecord& rec, const std::vector<TGLRect>* damage) {
  if (!rec.keeps_frames || rec.present == TGLContextRecord::Present::kSwap) {
    SDL_GL_SwapWindow(rec.window);
    return;
  }
  if (rec.present != TGLContextRecord::Present::kCopySubBuffer) return;
  if (!damage) {
    GLCopySubBuffer(0, 0, rec.width, rec.height);
    return;
  }
  // GL counts rows from the bottom.
  for (const TGLRect& r : GLMergeNearbyRects(*damage, kCopyCost))
    GLCopySubBuffer(r.left, rec.height - r.bottom, r.right - r.left, r.bottom - r.top);
}

std::shared_ptr<TGraphics> WrapRecord(std::shared_ptr<TGLContextRecord> rec) {
  GLState& st = State();
  st.contexts.insert(st.contexts.begin(), rec);
  auto g = std::make_shared<TGLGraphics>();
  g->_context = std::move(rec);
  return g;
}

std::shared_ptr<TGLContextRecord> CreateSharingContext(SDL_Window* window, std::string& error) {
  auto rec = std::make_shared<TGLContextRecord>();
  rec->window = window;
  MakeContextCurrent(State().shared.get());
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  rec->context = SDL_GL_CreateContext(window);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  if (!rec->context) {
    error = SDL_GetError();
    return nullptr;
  }
  State().current = rec.get();  // SDL made it current
  rec->live = true;
  // A new drawable starts with the platform's interval; let the next
  // present set ours again.
  State().last_interval = -1;
  return rec;
}

}  // namespace

void CapturePresents(bool on) {
  State().capture_on = on;
  State().captured = nullptr;
}

std::shared_ptr<TPixmap> LastPresentCapture() {
  return State().captured;
}

void SetSwapInterval(int interval) {
  if (State().current) SDL_GL_SetSwapInterval(interval);
}

int LastPresentSwapInterval() {
  return State().last_interval;
}

std::shared_ptr<TGraphicsDriver> TGLGraphics::Driver() {
  return GLGraphicsDriver();
}

void TGLGraphics::GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) {
  if (!_context) {
    width = height = depth = hertz = flags = 0;
    return;
  }
  TGLContextRecord& rec = *_context;
  if (rec.mode == 1) SDL_GL_GetDrawableSize(rec.window, &rec.width, &rec.height);
  width = rec.width;
  height = rec.height;
  depth = rec.depth;
  hertz = rec.hertz;
  flags = rec.flags;
}

void TGLGraphics::Close() {
  if (!_context) return;
  GLState& st = State();
  std::shared_ptr<TGLContextRecord> rec = std::move(_context);
  _context = nullptr;
  if (!rec->live) return;
  std::erase(st.contexts, rec);
  if (rec->fbo) {
    TGLContextRecord* previous = st.current;
    MakeContextCurrent(rec.get());
    DestroyPresentTarget(*rec);
    MakeContextCurrent(previous);
  }
  if (st.current == rec.get()) MakeContextCurrent(nullptr);
  if (st.graphics == rec.get()) st.graphics = nullptr;
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(rec->context));
  rec->context = nullptr;
  if (rec->mode >= 2 && rec->window) SDL_DestroyWindow(rec->window);
  rec->window = nullptr;
  rec->live = false;
}

std::vector<TGraphicsMode> TGLGraphicsDriver::GraphicsModes() {
  std::vector<TGraphicsMode> modes;
  std::string error;
  if (!EnsureVideo(error)) return modes;
  const int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n && modes.size() < 1024; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    const int bits = static_cast<int>(SDL_BITSPERPIXEL(m.format));
    if (bits < 16) continue;
    modes.push_back({m.w, m.h, bits, m.refresh_rate});
  }
  return modes;
}

std::shared_ptr<TGraphics> TGLGraphicsDriver::AttachGraphics(void* window, int flags) {
  std::string error;
  if (!window || !EnsureSharedContext(error)) {
    SetGraphicsError(window ? error : "no window to attach to");
    return nullptr;
  }
  auto* sdl_window = static_cast<SDL_Window*>(window);
  auto rec = CreateSharingContext(sdl_window, error);
  if (!rec) {
    SetGraphicsError(error);
    return nullptr;
  }
  rec->mode = 1;
  rec->flags = flags;
  SDL_GL_GetDrawableSize(sdl_window, &rec->width, &rec->height);
  ComputePresentation(*rec);
  return WrapRecord(std::move(rec));
}

std::shared_ptr<TGraphics> TGLGraphicsDriver::CreateGraphics(int width, int height, int depth,
                                                             int hertz, int flags) {
  std::string error;
  if (width <= 0 || height <= 0) {
    SetGraphicsError("invalid surface size");
    return nullptr;
  }
  if (!EnsureSharedContext(error)) {
    SetGraphicsError(error);
    return nullptr;
  }
  const int mode = depth != 0 ? 3 : 2;
  const int scale = GraphicsWindowScale();
  Uint32 window_flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  SDL_Rect place{32, 32, width * scale, height * scale};
  if (mode == 3) {
    // The surface keeps its size and is scaled onto the whole display; the
    // display mode itself is never switched. The window is made display-sized
    // from the start, so it covers the display even where no window manager
    // acts on the full-screen request.
    window_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    if (SDL_GetDisplayBounds(0, &place) != 0) place = {0, 0, width, height};
  }
  RequestPixelFormat(flags);
  SDL_Window* window =
      SDL_CreateWindow(GraphicsTitle().c_str(), place.x, place.y, place.w, place.h, window_flags);
  if (!window) {
    SetGraphicsError(SDL_GetError());
    return nullptr;
  }
  auto rec = CreateSharingContext(window, error);
  if (!rec) {
    SDL_DestroyWindow(window);
    SetGraphicsError(error);
    return nullptr;
  }
  rec->mode = mode;
  rec->width = width;
  rec->height = height;
  rec->depth = depth;
  rec->hertz = hertz;
  rec->flags = flags;
  rec->smooth = GraphicsSmoothScaling();
  if (!WindowsStayHidden()) SDL_ShowWindow(window);
  ComputePresentation(*rec);
  ChooseFrames(*rec);
  if (rec->drawable_w != width || rec->drawable_h != height) {
    if (!CreatePresentTarget(*rec, error)) {
      MakeContextCurrent(nullptr);
      SDL_GL_DeleteContext(static_cast<SDL_GLContext>(rec->context));
      SDL_DestroyWindow(window);
      SetGraphicsError(error);
      return nullptr;
    }
  }
  return WrapRecord(std::move(rec));
}

void TGLGraphicsDriver::SetGraphics(const std::shared_ptr<TGraphics>& graphics) {
  GLState& st = State();
  auto* gl = dynamic_cast<TGLGraphics*>(graphics.get());
  if (!gl || !gl->_context || !gl->_context->live) {
    MakeContextCurrent(nullptr);
    st.graphics = nullptr;
    SetInputWindow(nullptr, 1.0f, 0, 0);
    return;
  }
  TGLContextRecord* rec = gl->_context.get();
  MakeContextCurrent(rec);
  st.graphics = rec;
  SetInputWindow(rec->window, rec->scale, rec->offset_x, rec->offset_y);
}

void TGLGraphicsDriver::Flip(int sync) {
  Present(sync, nullptr);
}

void TGLGraphicsDriver::Present(int sync, const std::vector<TGLRect>* damage) {
  GLState& st = State();
  TGLContextRecord* rec = st.current;
  if (!rec || rec == st.shared.get()) return;
  const int wanted = sync != 0 ? 1 : 0;
  if (wanted != st.last_interval) {
    st.last_interval = wanted;
    SetSwapInterval(wanted);
  }
  FollowDrawableSize(*rec);
  // A drawable of another size is presented whole.
  if (rec->lost) damage = nullptr;
  if (rec->fbo) {
    PresentScaled(*rec, st.capture_on ? &st.captured : nullptr, damage);
  } else {
    if (st.capture_on) st.captured = ReadDrawable(*rec);
    PresentUnscaled(*rec, damage);
  }
  // Swapping an offscreen (pbuffer) surface does nothing, so without this
  // flush a headless renderer queues every frame's commands for ever.
  glFlush();
  WaitForPreviousFrame(rec);
}

bool TGLGraphicsDriver::SetFullScreen(bool on) {
  TGLContextRecord* rec = State().graphics;
  if (!rec || rec->mode < 2 || !rec->window) return false;
  if ((rec->mode == 3) == on) return true;
  SDL_Window* window = rec->window;
  if (on) {
    // Display-sized first, as when opened full screen: that covers the display
    // even where no window manager acts on the request.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) == 0) {
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      SetGraphicsError(SDL_GetError());
      return false;
    }
  } else {
    if (SDL_SetWindowFullscreen(window, 0) != 0) {
      SetGraphicsError(SDL_GetError());
      return false;
    }
    const int scale = GraphicsWindowScale();
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, rec->width * scale, rec->height * scale);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  rec->mode = on ? 3 : 2;
  rec->depth = on ? 32 : 0;
  // The scale rule differs between the two even when the drawable does not.
  rec->drawable_w = rec->drawable_h = 0;
  FollowDrawableSize(*rec);
  return true;
}

unsigned GLCurrentSurfaceFramebuffer() {
  const TGLContextRecord* rec = State().current;
  return rec && rec != State().shared.get() ? rec->fbo : 0;
}

bool GLCurrentSurfaceKeepsFrames() {
  const TGLContextRecord* rec = State().current;
  return rec && rec != State().shared.get() && rec->keeps_frames &&
         (rec->fbo != 0 || rec->present != TGLContextRecord::Present::kSwap);
}

bool GLTakeSurfaceLoss() {
  TGLContextRecord* rec = State().current;
  if (!rec || rec == State().shared.get()) return false;
  return std::exchange(rec->lost, false);
}

void TGLGraphicsDriver::SwapSharedContext() {
  ToggleSharedContext();
}

void DeleteSharedTexture(unsigned name) {
  if (!gl_state_alive || !State().shared || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  ToggleSharedContext();
  GLuint texture = name;
  glDeleteTextures(1, &texture);
  ToggleSharedContext();
}

std::shared_ptr<TGLGraphicsDriver> GLGraphicsDriver() {
  static auto driver = std::make_shared<TGLGraphicsDriver>();
  return driver;
}
