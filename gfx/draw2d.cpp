/*
 * Keeps the one current 2D drawing state and routes every front-end call through it. Each setter
 * writes into the current TDraw2DGraphics record, or into a detached record when none is current,
 * and forwards the value to the driver when there is one. Each primitive adds the record's origin
 * and handle before calling the driver. UpdateMatrix turns rotation and scale into a 2×2 matrix
 * and copies it into the collision transform. MakeCurrent installs a record and its driver and
 * re-sends the record's whole state through Validate.
 */
#include "gfx/draw2d.h"

#include "gfx/font.h"
#include "platform/numeric.h"

namespace {

struct Draw2DState {
  // Set together by MakeCurrent and cleared together by ClearCurrent; the driver is null while
  // current is set if the record was created without one.
  std::shared_ptr<TDraw2DGraphics> current;
  std::shared_ptr<TDraw2DDriver> driver;
  // Takes the setters while no graphics is open, so rotation and scale still
  // reach the overlap test and nothing dereferences a missing record.
  TDraw2DGraphics detached;
  TTransform2D collision;
};

// A function-local static, built on first use.
Draw2DState& State() {
  static Draw2DState state;
  return state;
}

TDraw2DGraphics& Rec() {
  Draw2DState& s = State();
  return s.current ? *s.current : s.detached;
}

TDraw2DDriver* Drv() {
  return State().driver.get();
}

void UpdateMatrix(TDraw2DGraphics& g, TDraw2DDriver* driver) {
  // ix = cos·sx, iy = -sin·sy, jx = sin·sx, jy = cos·sy. At 90° with scale (2, 1) this gives ix 0,
  // iy -1, jx 2, jy 0, so the local point (1, 0) lands at (0, 2).
  const double s = SinDeg(g.tform_rot), c = CosDeg(g.tform_rot);
  g.tform_ix = static_cast<float>(c * g.tform_scale_x);
  g.tform_iy = static_cast<float>(-s * g.tform_scale_y);
  g.tform_jx = static_cast<float>(s * g.tform_scale_x);
  g.tform_jy = static_cast<float>(c * g.tform_scale_y);
  if (driver) driver->SetTransform(g.tform_ix, g.tform_iy, g.tform_jx, g.tform_jy);
  // The collision copy is updated even when there is no driver.
  State().collision = {g.tform_ix, g.tform_iy, g.tform_jx, g.tform_jy};
}

}  // namespace

std::shared_ptr<TGraphicsDriver> TDraw2DGraphics::Driver() {
  return _driver;
}

void TDraw2DGraphics::GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) {
  if (_graphics) {
    _graphics->GetSettings(width, height, depth, hertz, flags);
  } else {
    // Without graphics, every setting reads 0.
    width = height = depth = hertz = flags = 0;
  }
}

void TDraw2DGraphics::Close() {
  if (_graphics) _graphics->Close();
  _graphics = nullptr;
  _driver = nullptr;
}

void TDraw2DGraphics::Validate() {
  TDraw2DDriver* d = _driver.get();
  if (!d) return;
  d->SetBlend(blend_mode);
  d->SetColor(color_red, color_green, color_blue);
  d->SetAlpha(color_alpha);
  d->SetClsColor(clscolor_red, clscolor_green, clscolor_blue);
  d->SetLineWidth(line_width);
  UpdateMatrix(*this, d);
  d->SetViewport(viewport_x, viewport_y, viewport_w, viewport_h);
  // The default font comes back whenever the record has none.
  if (!image_font) image_font = DefaultFont();
}

void TDraw2DGraphics::MakeCurrent() {
  Draw2DState& s = State();
  // shared_from_this needs the record to be owned by a shared_ptr, as Create makes it.
  s.current = std::static_pointer_cast<TDraw2DGraphics>(shared_from_this());
  s.driver = _driver;
  Validate();
  // The screen is cleared and flipped twice so that both buffers start clear; _setup limits this
  // to the first time, and only when there is a driver.
  if (_setup == 0 && _driver) {
    _driver->Cls();
    ::Flip(0);
    _driver->Cls();
    ::Flip(0);
    _setup = 1;
  }
}

void TDraw2DGraphics::ClearCurrent() {
  Draw2DState& s = State();
  // From now on the setters write into the detached record, which keeps whatever was last written
  // to it.
  s.current = nullptr;
  s.driver = nullptr;
}

std::shared_ptr<TDraw2DGraphics> TDraw2DGraphics::Current() {
  return State().current;
}

std::shared_ptr<TDraw2DGraphics> TDraw2DGraphics::Create(std::shared_ptr<TGraphics> graphics,
                                                         std::shared_ptr<TDraw2DDriver> driver) {
  auto g = std::make_shared<TDraw2DGraphics>();
  int width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  // The viewport covers the whole graphics; without graphics it is 0 × 0.
  if (graphics) graphics->GetSettings(width, height, depth, hertz, flags);
  g->viewport_w = width;
  g->viewport_h = height;
  g->image_font = DefaultFont();
  g->_graphics = std::move(graphics);
  g->_driver = std::move(driver);
  return g;
}

std::shared_ptr<TDraw2DDriver> CurrentDraw2DDriver() {
  return State().driver;
}

const TTransform2D& CollisionTransform() {
  return State().collision;
}

void SetColor(int red, int green, int blue) {
  TDraw2DGraphics& g = Rec();
  g.color_red = red;
  g.color_green = green;
  g.color_blue = blue;
  if (Drv()) Drv()->SetColor(red, green, blue);
}

void GetColor(int& red, int& green, int& blue) {
  const TDraw2DGraphics& g = Rec();
  red = g.color_red;
  green = g.color_green;
  blue = g.color_blue;
}

void SetAlpha(float alpha) {
  Rec().color_alpha = alpha;
  if (Drv()) Drv()->SetAlpha(alpha);
}

float GetAlpha() {
  return Rec().color_alpha;
}

void SetBlend(int mode) {
  Rec().blend_mode = mode;
  if (Drv()) Drv()->SetBlend(mode);
}

int GetBlend() {
  return Rec().blend_mode;
}

void SetClsColor(int red, int green, int blue) {
  TDraw2DGraphics& g = Rec();
  g.clscolor_red = red;
  g.clscolor_green = green;
  g.clscolor_blue = blue;
  if (Drv()) Drv()->SetClsColor(red, green, blue);
}

void GetClsColor(int& red, int& green, int& blue) {
  const TDraw2DGraphics& g = Rec();
  red = g.clscolor_red;
  green = g.clscolor_green;
  blue = g.clscolor_blue;
}

void Cls() {
  if (Drv()) Drv()->Cls();
}

void SetLineWidth(float width) {
  Rec().line_width = width;
  if (Drv()) Drv()->SetLineWidth(width);
}

float GetLineWidth() {
  return Rec().line_width;
}

void SetDrawViewport(int x, int y, int width, int height) {
  TDraw2DGraphics& g = Rec();
  g.viewport_x = x;
  g.viewport_y = y;
  g.viewport_w = width;
  g.viewport_h = height;
  if (Drv()) Drv()->SetViewport(x, y, width, height);
}

void GetDrawViewport(int& x, int& y, int& width, int& height) {
  const TDraw2DGraphics& g = Rec();
  x = g.viewport_x;
  y = g.viewport_y;
  width = g.viewport_w;
  height = g.viewport_h;
}

void SetDrawOrigin(float x, float y) {
  Rec().origin_x = x;
  Rec().origin_y = y;
}

void GetDrawOrigin(float& x, float& y) {
  x = Rec().origin_x;
  y = Rec().origin_y;
}

void SetDrawHandle(float x, float y) {
  // Stored negated: SetDrawHandle(8, 4) keeps -8, -4, so the primitives start the shape at that
  // local offset and its point (8, 4) lands on (x, y).
  Rec().handle_x = -x;
  Rec().handle_y = -y;
}

void GetDrawHandle(float& x, float& y) {
  x = -Rec().handle_x;
  y = -Rec().handle_y;
}

void SetDrawRotation(float degrees) {
  Rec().tform_rot = degrees;
  UpdateMatrix(Rec(), Drv());
}

float GetDrawRotation() {
  return Rec().tform_rot;
}

void SetDrawScale(float scale_x, float scale_y) {
  Rec().tform_scale_x = scale_x;
  Rec().tform_scale_y = scale_y;
  UpdateMatrix(Rec(), Drv());
}

void GetDrawScale(float& scale_x, float& scale_y) {
  scale_x = Rec().tform_scale_x;
  scale_y = Rec().tform_scale_y;
}

void SetTransform(float degrees, float scale_x, float scale_y) {
  TDraw2DGraphics& g = Rec();
  g.tform_rot = degrees;
  g.tform_scale_x = scale_x;
  g.tform_scale_y = scale_y;
  UpdateMatrix(g, Drv());
}

void Plot(float x, float y) {
  if (Drv()) Drv()->Plot(x + Rec().origin_x, y + Rec().origin_y);
}

void DrawRect(float x, float y, float width, float height) {
  const TDraw2DGraphics& g = Rec();
  if (Drv()) {
    // The local corners run from the handle to the handle plus the size, and the driver's matrix
    // turns them before translating by x + origin.
    Drv()->DrawRect(g.handle_x, g.handle_y, g.handle_x + width, g.handle_y + height, x + g.origin_x,
                    y + g.origin_y);
  }
}

void DrawLine(float x1, float y1, float x2, float y2, int last_pixel) {
  const TDraw2DGraphics& g = Rec();
  TDraw2DDriver* d = Drv();
  if (!d) return;
  const float tx = x1 + g.origin_x, ty = y1 + g.origin_y;
  // The end point is given relative to the start, so the matrix turns the line about (tx, ty).
  d->DrawLine(g.handle_x, g.handle_y, g.handle_x + (x2 - x1), g.handle_y + (y2 - y1), tx, ty);
  if (last_pixel != 0) {
    const float b = x2 - x1 + g.handle_x, dd = y2 - y1 + g.handle_y;
    // The end point goes through the stored matrix by hand: for (0,0)-(10,0) with no handle and
    // the identity matrix, it plots (10, 0) plus the origin.
    d->Plot(b * g.tform_ix + dd * g.tform_iy + tx, b * g.tform_jx + dd * g.tform_jy + ty);
  }
}

void DrawOval(float x, float y, float width, float height) {
  const TDraw2DGraphics& g = Rec();
  if (Drv()) {
    Drv()->DrawOval(g.handle_x, g.handle_y, g.handle_x + width, g.handle_y + height, x + g.origin_x,
                    y + g.origin_y);
  }
}

void DrawPoly(const std::vector<float>& points) {
  const TDraw2DGraphics& g = Rec();
  if (Drv()) Drv()->DrawPoly(points, g.handle_x, g.handle_y, g.origin_x, g.origin_y);
}

void DrawPixmap(const std::shared_ptr<TPixmap>& pixmap, int x, int y) {
  if (Drv()) Drv()->DrawPixmap(pixmap, x, y);
}

void DrawScanLines(int x, int y, int width, int height) {
  TDraw2DDriver* d = Drv();
  if (!d || width <= 0 || height <= 0) return;
  // A return of 0 means the driver drew them itself; anything else falls back to drawing lines.
  if (d->DrawScanLines(x, y, x + width, y + height) == 0) return;
  // A line a row, each with its last pixel, unturned and unscaled.
  const TDraw2DGraphics& g = Rec();
  // The fallback runs unturned; the stored matrix is sent back to the driver afterwards.
  d->SetTransform(1, 0, 0, 1);
  // With y 0 and height 5, rows 0, 2 and 4 are drawn.
  for (int row = y; row < y + height; row += 2) {
    const auto top = static_cast<float>(row);
    // A line of length width-1 plus a plot of its last pixel covers x to x+width-1 inclusive; the
    // origin is not added.
    d->DrawLine(0, 0, static_cast<float>(width - 1), 0, static_cast<float>(x), top);
    d->Plot(static_cast<float>(x + width - 1), top);
  }
  d->SetTransform(g.tform_ix, g.tform_iy, g.tform_jx, g.tform_jy);
}

std::shared_ptr<TPixmap> GrabPixmap(int x, int y, int width, int height) {
  // Null when there is no driver.
  return Drv() ? Drv()->GrabPixmap(x, y, width, height) : nullptr;
}
