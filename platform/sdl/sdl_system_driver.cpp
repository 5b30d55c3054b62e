/*
 * Drains SDL's queue on each Poll or Wait and emits a TEvent for each event it translates, adding
 * a close request when a quit signal was caught. Positions go from window points to surface pixels
 * through the window, scale and offsets that SetWindow records, and MoveMouse maps them back. It
 * tracks which window holds the pointer, to emit enter and leave events. SystemDriver can be
 * pointed at another driver.
 */
#include "platform/sdl/sdl_system_driver.h"

#include <SDL.h>

#include <cmath>

#include "platform/event.h"
#include "platform/input.h"
#include "platform/quit_signals.h"
#include "platform/sdl/sdl_keymap.h"

namespace {

// SDL's right and middle buttons are 3 and 2; ours the other way round.
int32_t MouseButton(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return MOUSE_LEFT;
    case SDL_BUTTON_RIGHT:
      return MOUSE_RIGHT;
    case SDL_BUTTON_MIDDLE:
      return MOUSE_MIDDLE;
    default:
      return 0;
  }
}

// Characters that come with key presses rather than as text.
int32_t ControlCharacter(int32_t vk) {
  switch (vk) {
    case KEY_BACKSPACE:
      return 8;
    case KEY_TAB:
      return 9;
    case KEY_ENTER:
      return 13;
    case KEY_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

}  // namespace

TSDLSystemDriver::TSDLSystemDriver() {
  SDL_InitSubSystem(SDL_INIT_EVENTS);
}

// Cleared first, so a window close from an earlier batch cannot swallow the SDL_QUIT of a later
// one.
void TSDLSystemDriver::Poll() {
  close_pending_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
  if (TakeQuitSignal()) Emit(EVENT_APPTERMINATE);
}

void TSDLSystemDriver::Wait() {
  close_pending_ = false;
  SDL_Event e;
  // With a signal already caught, the blocking wait is skipped so the close request goes out at
  // once; either way the rest of the queue is drained.
  if (!TakeQuitSignal()) {
    if (SDL_WaitEvent(&e)) Translate(e);
  } else {
    Emit(EVENT_APPTERMINATE);
  }
  while (SDL_PollEvent(&e)) Translate(e);
}

void TSDLSystemDriver::Emit(int32_t id, int32_t data, int32_t x, int32_t y) {
  // mods_ holds the modifiers of the last key event, so mouse events carry them too.
  TEvent::Create(id, {}, data, mods_, x, y)->Emit();
}

void TSDLSystemDriver::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // Closing the last window queues a quit right behind the close: one
      // request, not two.
      if (!close_pending_) Emit(EVENT_APPTERMINATE);
      close_pending_ = false;
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(e.key);
      break;
    case SDL_TEXTINPUT:
      TranslateText(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int32_t button = MouseButton(e.button.button);
      if (!button) break;
      int32_t x, y;
      ToSurface(e.button.x, e.button.y, x, y);
      Emit(e.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSEDOWN : EVENT_MOUSEUP, button, x, y);
      break;
    }
    case SDL_MOUSEMOTION:
      TranslateMotion(e.motion);
      break;
    case SDL_MOUSEWHEEL: {
      int32_t notches = e.wheel.y;
      // Negated so the notch count has the sign of the unflipped direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      int32_t x, y;
      ToSurface(e.wheel.mouseX, e.wheel.mouseY, x, y);
      Emit(EVENT_MOUSEWHEEL, notches, x, y);
      break;
    }
    default:
      break;
  }
}

void TSDLSystemDriver::TranslateWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Emit(EVENT_APPSUSPEND);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Emit(EVENT_APPRESUME);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // The window stays; the game decides when to end.
      Emit(EVENT_APPTERMINATE);
      // Set after the emission, so the SDL_QUIT that follows in the same batch is skipped.
      close_pending_ = true;
      break;
    case SDL_WINDOWEVENT_ENTER: {
      // The window event carries no position, so the pointer's current one is read.
      int wx = 0, wy = 0;
      SDL_GetMouseState(&wx, &wy);
      int32_t x, y;
      ToSurface(wx, wy, x, y);
      SetPointerWindow(SDL_GetWindowFromID(e.windowID), x, y);
      break;
    }
    case SDL_WINDOWEVENT_LEAVE:
      if (pointer_window_ && SDL_GetWindowFromID(e.windowID) == pointer_window_) {
        SetPointerWindow(nullptr, 0, 0);
      }
      break;
    default:
      break;
  }
  if (observer_) observer_(e);
}

void TSDLSystemDriver::TranslateKey(const SDL_KeyboardEvent& e) {
  // Updated before the code check, so keys without a code still change the modifiers that later
  // events carry.
  mods_ = ModifierMaskFromSDL(e.keysym.mod);
  const int32_t vk = VirtualKeyFromSDL(e.keysym);
  if (vk < 1 || vk > 255) return;
  if (e.type == SDL_KEYUP) {
    Emit(EVENT_KEYUP, vk);
    return;
  }
  Emit(e.repeat ? EVENT_KEYREPEAT : EVENT_KEYDOWN, vk);
  if (int32_t c = ControlCharacter(vk)) Emit(EVENT_KEYCHAR, c);
}

void TSDLSystemDriver::TranslateText(const char* utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  const auto* end = p + SDL_strlen(utf8);
  while (p < end) {
    int32_t c = *p;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Keeps the lead byte's payload bits: 5 with one more byte, 4 with two, 3 with three. For "é",
    // 0xC3 0xA9: 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 233.
    if (more) c &= 0x3F >> more;
    ++p;
    for (; more > 0 && p < end && (*p & 0xC0) == 0x80; --more, ++p) c = (c << 6) | (*p & 0x3F);
    // A sequence cut short by the end or by a non-continuation byte is dropped, and that byte
    // starts the next character.
    if (more == 0 && c != 0) Emit(EVENT_KEYCHAR, c);
  }
}

void TSDLSystemDriver::TranslateMotion(const SDL_MouseMotionEvent& e) {
  int32_t x, y;
  ToSurface(e.x, e.y, x, y);

  // Inside the client area or not; SDL keeps sending moves while a button is
  // held, even outside.
  SDL_Window* window = SDL_GetWindowFromID(e.windowID);
  // Falls back to the input window when the event's id finds no window.
  if (!window) window = window_;
  if (window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const bool inside = e.x >= 0 && e.x < w && e.y >= 0 && e.y < h;
    SetPointerWindow(inside ? window : nullptr, x, y);
  }

  // Only one button is reported: right before middle before left.
  int32_t held = 0;
  if (e.state & SDL_BUTTON_RMASK) {
    held = 2;
  } else if (e.state & SDL_BUTTON_MMASK) {
    held = 4;
  } else if (e.state & SDL_BUTTON_LMASK) {
    held = 1;
  }
  Emit(EVENT_MOUSEMOVE, held, x, y);
}

void TSDLSystemDriver::SetPointerWindow(SDL_Window* window, int32_t x, int32_t y) {
  if (window == pointer_window_) return;
  if (pointer_window_) {
    // The leave uses the pointer's current position, not the x and y given, which belong to the
    // enter.
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    int32_t lx, ly;
    ToSurface(wx, wy, lx, ly);
    Emit(EVENT_MOUSELEAVE, 0, lx, ly);
  }
  pointer_window_ = window;
  if (window) Emit(EVENT_MOUSEENTER, 0, x, y);
}

void TSDLSystemDriver::MoveMouse(int32_t x, int32_t y) {
  if (window_) {
    int wx, wy;
    // With an input window, x and y are surface pixels mapped back to window points; otherwise
    // they go to SDL unchanged.
    ToWindow(x, y, wx, wy);
    SDL_WarpMouseInWindow(window_, wx, wy);
  } else if (SDL_Window* focus = SDL_GetKeyboardFocus()) {
    SDL_WarpMouseInWindow(focus, x, y);
  } else {
    SDL_WarpMouseGlobal(x, y);
  }
}

void TSDLSystemDriver::SetMouseVisible(int32_t visible) {
  pointer_visible_ = visible;
  // SDL hides the pointer only over its own windows, which is all the
  // "shown outside the window" rule asks for.
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void TSDLSystemDriver::SetWindow(SDL_Window* window, float scale, int offset_x, int offset_y) {
  if (window != window_) pointer_window_ = nullptr;  // the old one may be destroyed
  window_ = window;
  // A scale that is not positive becomes 1, since ToSurface divides by it.
  scale_ = scale > 0.0f ? scale : 1.0f;
  offset_x_ = offset_x;
  offset_y_ = offset_y;
}

void TSDLSystemDriver::SetWindowEventObserver(
    std::function<void(const SDL_WindowEvent&)> observer) {
  observer_ = std::move(observer);
}

void TSDLSystemDriver::PixelRatio(double& rx, double& ry) const {
  rx = ry = 1.0;
  // Pixels per window point on each axis, such as 2.0 when an 800-point window is 1600 pixels
  // wide. An axis where either size reads 0 stays at 1.0.
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  if (w > 0 && pw > 0) rx = static_cast<double>(pw) / w;
  if (h > 0 && ph > 0) ry = static_cast<double>(ph) / h;
}

void TSDLSystemDriver::ToSurface(int wx, int wy, int32_t& sx, int32_t& sy) const {
  if (!window_) {
    sx = wx;
    sy = wy;
    return;
  }
  // With rx 2, offset_x_ 40 and scale_ 3, wx 50 gives floor((101 - 40) / 3) = 20, and wx 10 gives
  // floor(-19 / 3) = -7, in the left bar.
  double rx, ry;
  PixelRatio(rx, ry);
  // The surface pixel under the window pixel's centre. Floor, so the bars
  // left of and above the surface read negative.
  sx = static_cast<int32_t>(std::floor(((wx + 0.5) * rx - offset_x_) / scale_));
  sy = static_cast<int32_t>(std::floor(((wy + 0.5) * ry - offset_y_) / scale_));
}

void TSDLSystemDriver::ToWindow(int32_t sx, int32_t sy, int& wx, int& wy) const {
  double rx, ry;
  PixelRatio(rx, ry);
  // The window pixel under the surface pixel's centre, so the way back
  // lands on the same surface pixel.
  wx = static_cast<int>(std::floor((offset_x_ + (sx + 0.5) * scale_) / rx));
  // With the same numbers, surface x 20 gives floor((40 + 61.5) / 2) = 50, and ToSurface takes 50
  // back to 20.
  wy = static_cast<int>(std::floor((offset_y_ + (sy + 0.5) * scale_) / ry));
}

TSDLSystemDriver& SDLSystemDriver() {
  static TSDLSystemDriver driver;
  return driver;
}

namespace {
TSystemDriver* system_driver_override = nullptr;
}

TSystemDriver& SystemDriver() {
  // A driver set with SetSystemDriver stands in for the SDL one; SetSystemDriver(nullptr) restores
  // the SDL driver.
  return system_driver_override ? *system_driver_override : SDLSystemDriver();
}

TSystemDriver& PlatformSystemDriver() {
  // The SDL driver, whatever override is set.
  return SDLSystemDriver();
}

void SetSystemDriver(TSystemDriver* driver) {
  system_driver_override = driver;
}

void SetInputWindow(SDL_Window* window, float scale, int offset_x, int offset_y) {
  SDLSystemDriver().SetWindow(window, scale, offset_x, offset_y);
}

void SetWindowEventObserver(std::function<void(const SDL_WindowEvent&)> observer) {
  SDLSystemDriver().SetWindowEventObserver(std::move(observer));
}
