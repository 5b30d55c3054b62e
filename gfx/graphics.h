#pragma once
// The one drawing surface: which back end and which graphics object are
// current, presenting frames and pacing them to the requested rate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum : int {
  GFX_BACKBUFFER = 2,
  GFX_ALPHABUFFER = 4,
  GFX_DEPTHBUFFER = 8,
  GFX_STENCILBUFFER = 16,
  GFX_ACCUMBUFFER = 32,
};

class TGraphicsDriver;

struct TGraphicsMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;
  int32_t hertz = 0;
};

// Base of every graphics object.
class TGraphics : public std::enable_shared_from_this<TGraphics> {
 public:
  virtual ~TGraphics() = default;
  virtual std::shared_ptr<TGraphicsDriver> Driver() = 0;
  virtual void GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) = 0;
  virtual void Close() = 0;
};

class TGraphicsDriver : public std::enable_shared_from_this<TGraphicsDriver> {
 public:
  virtual ~TGraphicsDriver() = default;
  virtual std::vector<TGraphicsMode> GraphicsModes() = 0;
  // `window` is a platform window handle (SDL_Window* here).
  virtual std::shared_ptr<TGraphics> AttachGraphics(void* window, int flags) = 0;
  // Null when the surface cannot be made. May throw std::runtime_error.
  virtual std::shared_ptr<TGraphics> CreateGraphics(int width, int height, int depth, int hertz,
                                                    int flags) = 0;
  // Null makes nothing current.
  virtual void SetGraphics(const std::shared_ptr<TGraphics>& graphics) = 0;
  virtual void Flip(int sync) = 0;
  // Switches the current surface between full screen and a window of its
  // own size; false when it cannot (no such surface, or the back end has no
  // windows).
  virtual bool SetFullScreen(bool /*on*/) { return false; }
};

// depth 0: a window; otherwise full screen. hertz 0: no pacing. The result is
// current and primary; null when the surface could not be made (see
// GraphicsError for the reason).
std::shared_ptr<TGraphics> OpenGraphics(int width, int height, int depth = 0, int hertz = 60,
                                        int flags = 0);
// sync 1 waits for the retrace, 0 does not, -1 lets the pacing decide.
void Flip(int sync = -1);
int GraphicsWidth();
int GraphicsHeight();
int GraphicsDepth();
int GraphicsHertz();
int GraphicsFlags();

void SetGraphicsDriver(std::shared_ptr<TGraphicsDriver> driver, int default_flags);
// Installs the OpenGL back end (default flags 2) when no driver is set yet.
std::shared_ptr<TGraphicsDriver> GetGraphicsDriver();
std::shared_ptr<TGraphics> CreateGraphicsObject(int width, int height, int depth, int hertz,
                                                int flags);
void SetCurrentGraphics(const std::shared_ptr<TGraphics>& graphics);
std::shared_ptr<TGraphics> CurrentGraphics();
std::shared_ptr<TGraphics> PrimaryGraphics();
void CloseGraphics(const std::shared_ptr<TGraphics>& graphics);

// Bumped on every open and close, never 0; textures made under an older
// value are rebuilt.
int GraphicsSeq();
void BumpGraphicsSeq();

// Software pacing state of Flip(-1), readable for tests and diagnostics.
struct TFramePacing {
  int pacing_enabled = 0;
  int pace_hertz = 0;
  int frame_ms = 0;
  int frame_rem = 0;
  int frame_acc = 0;
  int32_t next_frame_time = 0;
};
const TFramePacing& FramePacing();

// Presentation of windowed surfaces: each surface pixel becomes scale x scale
// window pixels (default 1). Full-screen surfaces fill the display with the
// aspect kept whatever this says.
void SetGraphicsWindowScale(int scale);
int GraphicsWindowScale();
// Full-screen surfaces are enlarged by the largest whole factor that fits the
// display, every pixel a sharp square, centred with black bars. Smooth
// scaling fills the display instead (aspect kept, filtered). A display
// smaller than the surface is always filled. Read when a surface is opened.
void SetGraphicsSmoothScaling(bool on);
bool GraphicsSmoothScaling();
// Switches the primary surface between full screen and a window, as
// OpenGraphics would have opened it (depth 32 or 0), between two frames: the
// surface keeps its size, contents and textures. Pacing goes back to software
// pacing at the surface's rate. False when it did not switch.
bool SetGraphicsFullScreen(bool on);

// Caption of windowed surfaces.
void SetGraphicsTitle(const std::string& title);
const std::string& GraphicsTitle();
// Why the last surface creation failed ("" when it did not).
const std::string& GraphicsError();
void SetGraphicsError(const std::string& message);

// How frames reach the surface. Full: every frame is drawn whole and swapped
// in. Damage: the surface keeps its pixels, and each frame repaints and
// presents only the cells where it differs from the last one. Automatic:
// damage on a software renderer, where filling pixels is the cost; full on a
// GPU, where filling is nearly free and partial presents could tear. Read
// when a surface is opened.
enum class TFrameMode { kAutomatic, kDamage, kFull };
void SetFrameMode(TFrameMode mode);
TFrameMode RequestedFrameMode();

// What the last present repainted.
struct TFrameRepaint {
  bool damage = false;      // the surface keeps its pixels (damage frames)
  bool whole = true;        // repainted in full
  const char* reason = "";  // why in full, when damage frames are on
  long area = 0;            // surface pixels repainted
  long surface = 0;         // surface pixels in all
};
const TFrameRepaint& LastFrameRepaint();
// For back ends, at every present.
void NoteFrameRepaint(const TFrameRepaint& repaint);
// The next frame is repainted in full: for whatever changed pixels behind the
// drawing state's back (a texture updated in place, say).
void RepaintWholeFrame();
// For back ends: whether that was asked for since the last call.
bool TakeWholeFrameRequest();
