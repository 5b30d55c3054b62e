/*
 * Implements the draw-2D driver by appending one text line per call to log. Each line is the call
 * name followed by its arguments separated by spaces, for example "SetColor 255 0 0", and every
 * such call returns 0. CreateGraphics wraps a TRecordingGraphics, which only reports back the
 * settings it was given, in a TDraw2DGraphics that refers to this driver. SetGraphics makes that
 * wrapper current, or clears the current one when handed anything else. Tests steer behaviour
 * through on_flip, which runs after Flip is logged, frame_result, which CreateFrameFromPixmap
 * returns, and fail_create.
 */
#pragma once
// A drawing back end that records what the front end sends it, for tests
// that need no GL.

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/draw2d.h"
#include "gfx/graphics.h"
#include "gfx/image.h"

// Graphics that only reports back the settings it was built with; Close only sets closed.
class TRecordingGraphics : public TGraphics {
 public:
  TRecordingGraphics(std::shared_ptr<TGraphicsDriver> driver, int w, int h, int d, int hz, int f)
      : driver_(std::move(driver)), w_(w), h_(h), d_(d), hz_(hz), f_(f) {}
  std::shared_ptr<TGraphicsDriver> Driver() override { return driver_; }
  void GetSettings(int& w, int& h, int& d, int& hz, int& f) override {
    w = w_, h = h_, d = d_, hz = hz_, f = f_;
  }
  void Close() override { closed = true; }
  bool closed = false;

 private:
  std::shared_ptr<TGraphicsDriver> driver_;
  int w_, h_, d_, hz_, f_;
};

class TRecordingDriver : public TDraw2DDriver {
 public:
  std::vector<std::string> log;
  std::function<void(int)> on_flip;  // e.g. advance a fake clock
  bool fail_create = false;

  void Clear() { log.clear(); }

  std::vector<TGraphicsMode> GraphicsModes() override { return {}; }
  std::shared_ptr<TGraphics> AttachGraphics(void*, int) override { return nullptr; }
  std::shared_ptr<TGraphics> CreateGraphics(int w, int h, int d, int hz, int f) override {
    // Logged before the fail_create check, so a failed attempt still appears in log.
    Rec("CreateGraphics", w, h, d, hz, f);
    if (fail_create) throw std::runtime_error("no display here");
    // shared_from_this requires the driver itself to be held by a shared_ptr before this is
    // called.
    auto self = std::static_pointer_cast<TDraw2DDriver>(shared_from_this());
    return TDraw2DGraphics::Create(std::make_shared<TRecordingGraphics>(self, w, h, d, hz, f),
                                   self);
  }
  void SetGraphics(const std::shared_ptr<TGraphics>& g) override {
    auto draw = std::dynamic_pointer_cast<TDraw2DGraphics>(g);
    // Logs 1 for a draw-2D graphics and 0 for anything else, including null, which clears the
    // current graphics.
    Rec("SetGraphics", draw ? 1 : 0);
    if (draw) {
      draw->MakeCurrent();
    } else {
      TDraw2DGraphics::ClearCurrent();
    }
  }
  void Flip(int sync) override {
    Rec("Flip", sync);
    if (on_flip) on_flip(sync);
  }
  std::shared_ptr<TImageFrame> CreateFrameFromPixmap(const std::shared_ptr<TPixmap>&,
                                                     int flags) override {
    // The pixmap is ignored. The result is frame_result, which stays null unless a test sets it.
    Rec("CreateFrame", flags);
    return frame_result;
  }
  std::shared_ptr<TImageFrame> frame_result;

  int SetBlend(int m) override { return Rec("SetBlend", m); }
  int SetAlpha(float a) override { return Rec("SetAlpha", a); }
  int SetColor(int r, int g, int b) override { return Rec("SetColor", r, g, b); }
  int SetClsColor(int r, int g, int b) override { return Rec("SetClsColor", r, g, b); }
  int SetViewport(int x, int y, int w, int h) override { return Rec("SetViewport", x, y, w, h); }
  int SetTransform(float ix, float iy, float jx, float jy) override {
    return Rec("SetTransform", ix, iy, jx, jy);
  }
  int SetLineWidth(float w) override { return Rec("SetLineWidth", w); }
  int Cls() override { return Rec("Cls"); }
  int Plot(float x, float y) override { return Rec("Plot", x, y); }
  int DrawLine(float x0, float y0, float x1, float y1, float tx, float ty) override {
    return Rec("DrawLine", x0, y0, x1, y1, tx, ty);
  }
  int DrawRect(float x0, float y0, float x1, float y1, float tx, float ty) override {
    return Rec("DrawRect", x0, y0, x1, y1, tx, ty);
  }
  int DrawOval(float x0, float y0, float x1, float y1, float tx, float ty) override {
    return Rec("DrawOval", x0, y0, x1, y1, tx, ty);
  }
  int DrawPoly(const std::vector<float>& p, float hx, float hy, float ox, float oy) override {
    // Only the number of floats is logged, not the coordinates. A triangle gives "DrawPoly 6"
    // followed by the handle and origin values.
    return Rec("DrawPoly", static_cast<int>(p.size()), hx, hy, ox, oy);
  }
  int DrawPixmap(const std::shared_ptr<TPixmap>&, int x, int y) override {
    return Rec("DrawPixmap", x, y);
  }
  // Unlike the drawing calls, GrabPixmap is not logged.
  std::shared_ptr<TPixmap> GrabPixmap(int, int, int, int) override { return nullptr; }

 private:
  template <class... A>
  int Rec(const char* name, A... args) {
    std::ostringstream os;
    os << name;
    ((os << ' ' << args), ...);
    log.push_back(os.str());
    return 0;
  }
};
