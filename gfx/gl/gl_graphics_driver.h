#pragma once
// OpenGL surfaces over SDL2. Every drawing context shares its texture names
// with one hidden context, in which textures are made and deleted.

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/gl/gl_frame.h"
#include "gfx/graphics.h"

struct SDL_Window;
class TPixmap;

// One per open surface.
struct TGLContextRecord {
  int mode = 0;               // 0 shared hidden, 1 attached, 2 windowed, 3 full screen
  int width = 0, height = 0;  // drawing surface in pixels
  int depth = 0, hertz = 0, flags = 0;
  SDL_Window* window = nullptr;
  void* context = nullptr;  // SDL_GLContext
  bool live = false;
  // Presentation: the surface is drawn into `fbo` and scaled onto the
  // drawable at Flip when the two differ in size; 0 = direct drawing.
  unsigned fbo = 0, fbo_texture = 0;
  int drawable_w = 0, drawable_h = 0;
  float scale = 1.0f;
  bool smooth = false;  // full screen: fill the display rather than a whole factor
  int offset_x = 0, offset_y = 0;
  // Damage frames: the surface keeps its pixels from frame to frame (a back
  // buffer never swapped, or `fbo` when scaled), and a present may carry
  // only the damage, by `present`.
  bool keeps_frames = false;
  enum class Present {
    kSwap,           // a swap: the whole surface every time
    kCopySubBuffer,  // rectangles of a back buffer never swapped copied to the window
    kKeptDrawable,   // a drawable that shows what is drawn into it (headless)
  } present = Present::kSwap;
  // The window system lost pixels (exposed, restored, resized, focus moved):
  // the next frame is repainted and presented whole.
  bool lost = false;
};

class TGLGraphicsDriver;

class TGLGraphics : public TGraphics {
 public:
  std::shared_ptr<TGraphicsDriver> Driver() override;
  void GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) override;
  void Close() override;

  std::shared_ptr<TGLContextRecord> _context;  // null once closed
};

class TGLGraphicsDriver : public TGraphicsDriver {
 public:
  std::vector<TGraphicsMode> GraphicsModes() override;
  std::shared_ptr<TGraphics> AttachGraphics(void* window, int flags) override;
  std::shared_ptr<TGraphics> CreateGraphics(int width, int height, int depth, int hertz,
                                            int flags) override;
  void SetGraphics(const std::shared_ptr<TGraphics>& graphics) override;
  void Flip(int sync) override;
  bool SetFullScreen(bool on) override;
  // Presents the surface: all of it, or with `damage` only those rectangles
  // (surface pixels) on a surface that keeps its frames.
  virtual void Present(int sync, const std::vector<TGLRect>* damage);
  // Toggles between the hidden shared context and the current graphics'.
  virtual void SwapSharedContext();
};

std::shared_ptr<TGLGraphicsDriver> GLGraphicsDriver();

// The framebuffer object the current surface is drawn into; 0 when it is
// drawn straight into a back buffer, whose pixels a swap does not keep.
unsigned GLCurrentSurfaceFramebuffer();
// Whether the current surface keeps its pixels from frame to frame and
// presents damage (damage frames).
bool GLCurrentSurfaceKeepsFrames();
// Whether the window system lost pixels of the current surface since the
// last call.
bool GLTakeSurfaceLoss();
// Calls the window system's swap-interval extension; ignored when missing.
void SetSwapInterval(int interval);
// The interval the last present asked for (-1 before the first).
int LastPresentSwapInterval();
// Deletes a texture with the shared context current, then restores the
// drawing context. Harmless once the GL back end is gone.
void DeleteSharedTexture(unsigned name);
// While on, every present first reads back the picture it hands to the
// window system (drawable size, scaling and bars included); for tests.
void CapturePresents(bool on);
std::shared_ptr<TPixmap> LastPresentCapture();
