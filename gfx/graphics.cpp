/*
 * Keeps one process-wide front-end state: the installed back end, the current and primary graphics
 * objects, the current object's settings, frame pacing and presentation options. OpenGraphics
 * closes any previous primary, creates a surface through the driver and makes it current. It then
 * measures whether the display's retrace already paces flips and falls back to software pacing
 * otherwise. Flip(-1) goes through PacedFlip, which sleeps until the next frame is due and then
 * flips without waiting. The graphics sequence is bumped on each open and close so that textures
 * made under an older value are rebuilt.
 */
#include "gfx/graphics.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include "gfx/frame_probe.h"
#include "gfx/gl/gl_draw2d_driver.h"
#include "platform/clock.h"
#include "platform/frame_stats.h"
#include "platform/input.h"

namespace {

struct FrontEnd {
  std::shared_ptr<TGraphicsDriver> driver;
  int default_flags = 0;
  std::shared_ptr<TGraphics> current;
  std::shared_ptr<TGraphics> primary;
  int width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  TFramePacing pacing;
  int seq = 1;
  bool exit_close_registered = false;
  int window_scale = 1;
  bool smooth_scaling = false;
  std::string title;
  std::string error;
  TFrameMode frame_mode = TFrameMode::kAutomatic;
  TFrameRepaint repaint;
  bool whole_frame_asked = false;
};

// Built on first use, so it exists before any other static needs it, including the atexit handler.
FrontEnd& State() {
  static FrontEnd state;
  return state;
}

// With nothing current, GraphicsWidth and the other getters read 0.
void ZeroSettings(FrontEnd& s) {
  s.width = s.height = s.depth = s.hertz = s.flags = 0;
}

// Millisecond differences wrap like the 32-bit clock they come from.
int32_t Since(int32_t later, int32_t earlier) {
  // Unsigned arithmetic wraps where signed would overflow: from INT32_MAX - 1 to INT32_MIN + 3
  // gives 5.
  return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

int32_t Advance(int32_t time, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(ms));
}

// Also registered with atexit; the sequence is bumped before closing so textures from this surface
// count as stale.
void ClosePrimary() {
  FrontEnd& s = State();
  if (!s.primary) return;
  BumpGraphicsSeq();
  DisablePolledInput();
  CloseGraphics(s.primary);
}

// Three flips in a row that took one frame (+-1 ms) within a second, and an
// unsynchronised flip after them that did not, mean the display paces us and
// no sleeping is needed.
bool RetraceKeepsPace(TGraphicsDriver& driver, int hertz) {
  // At 60 Hz the target is 16 ms, so a flip between 15 and 17 ms counts as a hit; the search gives
  // up after one second of flips.
  const int32_t target = 1000 / hertz;
  const int32_t end = Advance(TickCount(), 1000);
  int hits = 0;
  while (Since(end, TickCount()) > 0) {
    const int32_t t0 = TickCount();
    driver.Flip(1);
    const int32_t d = Since(TickCount(), t0) - target;
    if (d >= -1 && d <= 1) {
      if (++hits >= 3) {
        // A renderer that needs a whole frame to present (software GL at
        // full screen) looks just the same; a flip that does not wait for
        // the retrace tells the two apart.
        const int32_t t1 = TickCount();
        driver.Flip(0);
        return Since(TickCount(), t1) < target / 2;
      }
    } else {
      // Any miss restarts the count, so the three hits must be consecutive.
      hits = 0;
    }
  }
  return false;
}

void PacedFlip(FrontEnd& s);

}  // namespace

void BumpGraphicsSeq() {
  FrontEnd& s = State();
  // Wrapping from -1 would give 0, which images use to mean "no texture"; jumping to 1 keeps the
  // sequence non-zero.
  s.seq = s.seq == -1 ? 1 : s.seq + 1;
}

int GraphicsSeq() {
  return State().seq;
}

void SetGraphicsDriver(std::shared_ptr<TGraphicsDriver> driver, int default_flags) {
  FrontEnd& s = State();
  // The old driver releases its current graphics only when it is being replaced; the current
  // object is forgotten either way.
  if (driver != s.driver && s.driver && s.current) s.driver->SetGraphics(nullptr);
  if (driver != s.driver) s.driver = std::move(driver);
  s.default_flags = default_flags;
  s.current = nullptr;
  ZeroSettings(s);
}

std::shared_ptr<TGraphicsDriver> GetGraphicsDriver() {
  FrontEnd& s = State();
  if (!s.driver) SetGraphicsDriver(GLDraw2DDriver(), GFX_BACKBUFFER);
  return s.driver;
}

std::shared_ptr<TGraphics> CreateGraphicsObject(int width, int height, int depth, int hertz,
                                                int flags) {
  auto driver = GetGraphicsDriver();
  // Cleared first so GraphicsError reports only this attempt; an exception becomes a null result
  // carrying its message.
  SetGraphicsError("");
  try {
    return driver->CreateGraphics(width, height, depth, hertz, flags | State().default_flags);
  } catch (const std::exception& e) {
    SetGraphicsError(e.what());
    return nullptr;
  }
}

void SetCurrentGraphics(const std::shared_ptr<TGraphics>& graphics) {
  FrontEnd& s = State();
  if (!graphics) {
    if (s.driver && s.current) s.driver->SetGraphics(nullptr);
    s.current = nullptr;
    ZeroSettings(s);
    return;
  }
  // Making an object of another driver current first has the old driver drop its own current
  // object.
  auto driver = graphics->Driver();
  if (driver != s.driver) {
    if (s.driver && s.current) s.driver->SetGraphics(nullptr);
    s.driver = driver;
  }
  // Settings are copied here and only refreshed again by SetGraphicsFullScreen.
  graphics->GetSettings(s.width, s.height, s.depth, s.hertz, s.flags);
  if (s.driver) s.driver->SetGraphics(graphics);
  s.current = graphics;
}

std::shared_ptr<TGraphics> CurrentGraphics() {
  return State().current;
}
std::shared_ptr<TGraphics> PrimaryGraphics() {
  return State().primary;
}

void CloseGraphics(const std::shared_ptr<TGraphics>& graphics_ref) {
  // The caller may pass the primary itself, which is about to be forgotten.
  const std::shared_ptr<TGraphics> graphics = graphics_ref;
  if (!graphics) return;
  FrontEnd& s = State();
  if (graphics == s.primary) s.primary = nullptr;
  if (graphics == s.current) SetCurrentGraphics(nullptr);
  graphics->Close();
}

std::shared_ptr<TGraphics> OpenGraphics(int width, int height, int depth, int hertz, int flags) {
  FrontEnd& s = State();
  // Only one primary exists at a time; the old one is closed before the new surface is asked for.
  ClosePrimary();
  auto g = CreateGraphicsObject(width, height, depth, hertz, flags | s.default_flags);
  if (!g) return nullptr;
  BumpGraphicsSeq();
  SetCurrentGraphics(g);

  TFramePacing& p = s.pacing;
  p.pacing_enabled = 1;
  // No pacing at hertz 0; full-screen surfaces also skip it when the retrace was measured to keep
  // pace. Windows always use software pacing.
  if (hertz == 0) {
    p.pacing_enabled = 0;
  } else if (depth != 0 && s.driver && RetraceKeepsPace(*s.driver, hertz)) {
    p.pacing_enabled = 0;
  }
  p.pace_hertz = hertz;
  // At 60 Hz: frame_ms 16 and frame_rem 40. PacedFlip adds 40 per frame and adds an extra ms
  // whenever the sum reaches 60, so 60 frames take 960 + 40 = 1000 ms.
  p.frame_ms = hertz != 0 ? 1000 / hertz : 0;
  p.frame_rem = 1000 - p.frame_ms * hertz;
  p.frame_acc = 0;
  p.next_frame_time = TickCount();

  s.primary = g;
  // Only full-screen surfaces centre the mouse.
  if (depth != 0) MoveMouse(width / 2, height / 2);
  EnablePolledInput();
  // Registered once per process, however many times graphics are opened.
  if (!s.exit_close_registered) {
    s.exit_close_registered = true;
    std::atexit(ClosePrimary);
  }
  return g;
}

void Flip(int sync) {
  FrontEnd& s = State();
  if (!s.driver) return;
  // An explicit sync bypasses pacing and the frame statistics.
  if (sync != -1) {
    s.driver->Flip(sync);
    return;
  }
  FrameProbeBeforePresent();
  PacedFlip(s);
  NoteFramePresented();
  // A surface of 0 means no repaint was noted; it also guards the division.
  if (s.repaint.surface > 0) {
    NoteFrameRepainted(s.repaint.damage, static_cast<double>(s.repaint.area) /
                                             static_cast<double>(s.repaint.surface));
  }
  FrameProbeAfterPresent();
}

namespace {

void PacedFlip(FrontEnd& s) {
  TFramePacing& p = s.pacing;
  // Without pacing, full screen waits for the retrace and a window flips at once.
  if (s.current != s.primary || !p.pacing_enabled) {
    s.driver->Flip(s.depth != 0 ? 1 : 0);
    return;
  }
  p.next_frame_time = Advance(p.next_frame_time, p.frame_ms);
  p.frame_acc += p.frame_rem;
  if (p.frame_acc >= p.pace_hertz) {
    p.frame_acc -= p.pace_hertz;
    p.next_frame_time = Advance(p.next_frame_time, 1);
  }
  // When the frame is late, the schedule restarts from now instead of letting later frames run
  // back to back to catch up.
  const int32_t wait = Since(p.next_frame_time, TickCount());
  if (wait > 0) {
    SleepMilliseconds(wait);
  } else {
    p.next_frame_time = TickCount();
  }
  // The sleep has already paced this frame, so the flip does not wait for the retrace.
  s.driver->Flip(0);
}

}  // namespace

bool SetGraphicsFullScreen(bool on) {
  FrontEnd& s = State();
  // Only the primary, and only while it is current.
  if (!s.driver || !s.primary || s.current != s.primary) return false;
  if (!s.driver->SetFullScreen(on)) return false;
  s.primary->GetSettings(s.width, s.height, s.depth, s.hertz, s.flags);
  // Whether the retrace paces the other kind of surface is not known; the
  // software pacing holds either way.
  TFramePacing& p = s.pacing;
  p.pacing_enabled = p.pace_hertz != 0 ? 1 : 0;
  // The remainder and the schedule restart, as in OpenGraphics.
  p.frame_acc = 0;
  p.next_frame_time = TickCount();
  return true;
}

int GraphicsWidth() {
  return State().width;
}
int GraphicsHeight() {
  return State().height;
}
int GraphicsDepth() {
  return State().depth;
}
int GraphicsHertz() {
  return State().hertz;
}
int GraphicsFlags() {
  return State().flags;
}

const TFramePacing& FramePacing() {
  return State().pacing;
}

void SetGraphicsWindowScale(int scale) {
  // Values below 1 become 1.
  State().window_scale = scale < 1 ? 1 : scale;
}
int GraphicsWindowScale() {
  return State().window_scale;
}
void SetGraphicsSmoothScaling(bool on) {
  State().smooth_scaling = on;
}
bool GraphicsSmoothScaling() {
  return State().smooth_scaling;
}
void SetGraphicsTitle(const std::string& title) {
  State().title = title;
}
const std::string& GraphicsTitle() {
  return State().title;
}
const std::string& GraphicsError() {
  return State().error;
}
void SetGraphicsError(const std::string& message) {
  State().error = message;
}

void SetFrameMode(TFrameMode mode) {
  State().frame_mode = mode;
}
TFrameMode RequestedFrameMode() {
  return State().frame_mode;
}
const TFrameRepaint& LastFrameRepaint() {
  return State().repaint;
}
void NoteFrameRepaint(const TFrameRepaint& repaint) {
  State().repaint = repaint;
}
void RepaintWholeFrame() {
  State().whole_frame_asked = true;
}
bool TakeWholeFrameRequest() {
  // Reading the request also clears it, so each request is seen once.
  return std::exchange(State().whole_frame_asked, false);
}
