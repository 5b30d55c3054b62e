#pragma once
// The SDL event pump: turns SDL events into TEvents and emits them. The only
// place in the program that takes events off SDL's queue.

#include <SDL_events.h>
#include <SDL_video.h>

#include <functional>

#include "platform/system_driver.h"

class TSDLSystemDriver : public TSystemDriver {
 public:
  TSDLSystemDriver();

  void Poll() override;
  void Wait() override;
  void MoveMouse(int32_t x, int32_t y) override;
  void SetMouseVisible(int32_t visible) override;

  void SetWindow(SDL_Window* window, float scale, int offset_x, int offset_y);
  void SetWindowEventObserver(std::function<void(const SDL_WindowEvent&)> observer);

 private:
  void Translate(const SDL_Event& e);
  void TranslateWindowEvent(const SDL_WindowEvent& e);
  void TranslateKey(const SDL_KeyboardEvent& e);
  void TranslateText(const char* utf8);
  void TranslateMotion(const SDL_MouseMotionEvent& e);
  void SetPointerWindow(SDL_Window* window, int32_t x, int32_t y);
  void Emit(int32_t id, int32_t data = 0, int32_t x = 0, int32_t y = 0);

  // Window points -> surface pixels and back.
  void ToSurface(int wx, int wy, int32_t& sx, int32_t& sy) const;
  void ToWindow(int32_t sx, int32_t sy, int& wx, int& wy) const;
  void PixelRatio(double& rx, double& ry) const;

  SDL_Window* window_ = nullptr;
  float scale_ = 1.0f;
  int offset_x_ = 0, offset_y_ = 0;

  int32_t pointer_visible_ = 1;
  SDL_Window* pointer_window_ = nullptr;
  int32_t mods_ = 0;
  bool close_pending_ = false;  // a window close waiting for SDL's own quit
  std::function<void(const SDL_WindowEvent&)> observer_;
};

TSDLSystemDriver& SDLSystemDriver();

// For the graphics layer: sees every window event (resize, expose, focus)
// after input has translated it. Empty function: none.
void SetWindowEventObserver(std::function<void(const SDL_WindowEvent&)> observer);
