#pragma once
// The current 2D drawing state and the primitives drawn with it. Every setter
// stores into the current TDraw2DGraphics and forwards to its driver, so the
// driver always mirrors the record.

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/graphics.h"

enum : int {
  BLEND_MASK = 1,
  BLEND_SOLID = 2,
  BLEND_ALPHA = 3,
  BLEND_LIGHT = 4,
  BLEND_SHADE = 5,
};

class TAtlasPage;   // gfx/glyph_atlas.h
class TImageFont;   // gfx/font.h
class TImageFrame;  // gfx/image.h
class TPixmap;      // gfx/pixmap.h

class TDraw2DDriver : public TGraphicsDriver {
 public:
  virtual std::shared_ptr<TImageFrame> CreateFrameFromPixmap(const std::shared_ptr<TPixmap>& pixmap,
                                                             int flags) = 0;
  virtual int SetBlend(int mode) = 0;
  virtual int SetAlpha(float alpha) = 0;
  virtual int SetColor(int red, int green, int blue) = 0;
  virtual int SetClsColor(int red, int green, int blue) = 0;
  virtual int SetViewport(int x, int y, int width, int height) = 0;
  virtual int SetTransform(float ix, float iy, float jx, float jy) = 0;
  virtual int SetLineWidth(float width) = 0;
  virtual int Cls() = 0;
  virtual int Plot(float x, float y) = 0;
  // Local coordinates: (lx, ly) lands on (lx*ix + ly*iy + tx, lx*jx + ly*jy + ty).
  virtual int DrawLine(float x0, float y0, float x1, float y1, float tx, float ty) = 0;
  virtual int DrawRect(float x0, float y0, float x1, float y1, float tx, float ty) = 0;
  virtual int DrawOval(float x0, float y0, float x1, float y1, float tx, float ty) = 0;
  virtual int DrawPoly(const std::vector<float>& points, float handle_x, float handle_y,
                       float origin_x, float origin_y) = 0;
  virtual int DrawPixmap(const std::shared_ptr<TPixmap>& pixmap, int x, int y) = 0;
  virtual std::shared_ptr<TPixmap> GrabPixmap(int x, int y, int width, int height) = 0;
  // Every other row of the rectangle left..right-1, top..bottom-1, its top
  // row first, in the current colour and blend, as single-pixel lines would
  // draw them; no matrix applies. -1 when the back end has no such
  // primitive: the rows are then drawn as lines.
  virtual int DrawScanLines(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) { return -1; }
  // A glyph-atlas page (gfx/glyph_atlas.h) for image `flags`, layered when
  // `layers` > 0; null when the back end has none (text then draws a glyph
  // at a time).
  virtual std::shared_ptr<TAtlasPage> CreateAtlasPage(int /*width*/, int /*height*/, int /*layers*/,
                                                      int /*flags*/) {
    return nullptr;
  }
};

class TDraw2DGraphics : public TGraphics {
 public:
  int32_t color_red = 255, color_green = 255, color_blue = 255;
  float color_alpha = 1.0f;
  int32_t clscolor_red = 0, clscolor_green = 0, clscolor_blue = 0;
  float line_width = 1.0f;
  float tform_rot = 0.0f;
  float tform_scale_x = 1.0f, tform_scale_y = 1.0f;
  float tform_ix = 1.0f, tform_iy = 0.0f, tform_jx = 0.0f, tform_jy = 1.0f;
  int32_t viewport_x = 0, viewport_y = 0, viewport_w = 0, viewport_h = 0;
  float origin_x = 0.0f, origin_y = 0.0f;
  float handle_x = 0.0f, handle_y = 0.0f;  // stored negated
  std::shared_ptr<TImageFont> image_font;  // DefaultFont() of gfx/font.h at first
  int32_t blend_mode = BLEND_MASK;
  std::shared_ptr<TGraphics> _graphics;
  std::shared_ptr<TDraw2DDriver> _driver;
  int32_t _setup = 0;

  std::shared_ptr<TGraphicsDriver> Driver() override;
  void GetSettings(int& width, int& height, int& depth, int& hertz, int& flags) override;
  void Close() override;
  // Re-sends the whole record to the driver.
  virtual void Validate();
  // Current from now on; the first time both buffers are cleared.
  virtual void MakeCurrent();

  static void ClearCurrent();
  static std::shared_ptr<TDraw2DGraphics> Current();
  static std::shared_ptr<TDraw2DGraphics> Create(std::shared_ptr<TGraphics> graphics,
                                                 std::shared_ptr<TDraw2DDriver> driver);
};

// The driver of the current drawing state (null when none).
std::shared_ptr<TDraw2DDriver> CurrentDraw2DDriver();

// The drawing matrix as last derived from rotation and scale, kept for the
// overlap test; it stays valid when no drawing state is current.
struct TTransform2D {
  float ix = 1.0f, iy = 0.0f, jx = 0.0f, jy = 1.0f;
};
const TTransform2D& CollisionTransform();

// Front end; all of these need an open graphics.
void SetColor(int red, int green, int blue);
void GetColor(int& red, int& green, int& blue);
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetClsColor(int red, int green, int blue);
void GetClsColor(int& red, int& green, int& blue);
void Cls();
void SetLineWidth(float width);
float GetLineWidth();
void SetDrawViewport(int x, int y, int width, int height);
void GetDrawViewport(int& x, int& y, int& width, int& height);
void SetDrawOrigin(float x, float y);
void GetDrawOrigin(float& x, float& y);
void SetDrawHandle(float x, float y);
void GetDrawHandle(float& x, float& y);
void SetDrawRotation(float degrees);
float GetDrawRotation();
void SetDrawScale(float scale_x, float scale_y);
void GetDrawScale(float& scale_x, float& scale_y);
void SetTransform(float degrees, float scale_x, float scale_y);

void Plot(float x, float y);
void DrawRect(float x, float y, float width, float height);
// Non-zero last_pixel also plots the end point.
void DrawLine(float x1, float y1, float x2, float y2, int last_pixel = 1);
void DrawOval(float x, float y, float width, float height);
// x0, y0, x1, y1, ...: at least three points.
void DrawPoly(const std::vector<float>& points);
void DrawPixmap(const std::shared_ptr<TPixmap>& pixmap, int x, int y);
// Scan lines: every other row of the rectangle at (x, y), its top row first,
// in the current colour and blend. Neither origin, handle nor matrix apply.
void DrawScanLines(int x, int y, int width, int height);
std::shared_ptr<TPixmap> GrabPixmap(int x, int y, int width, int height);
