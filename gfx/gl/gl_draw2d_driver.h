#pragma once
// 2D drawing in OpenGL 1.x immediate mode on a y-down pixel projection. The
// matrix is applied on the CPU; GL state is sent only when it changes.

#include <memory>
#include <vector>

#include "gfx/draw2d.h"
#include "gfx/gl/gl_graphics_driver.h"

class TGLDraw2DDriver : public TDraw2DDriver {
 public:
  explicit TGLDraw2DDriver(std::shared_ptr<TGLGraphicsDriver> gl) : gl_(std::move(gl)) {}

  std::vector<TGraphicsMode> GraphicsModes() override;
  std::shared_ptr<TGraphics> AttachGraphics(void* window, int flags) override;
  std::shared_ptr<TGraphics> CreateGraphics(int width, int height, int depth, int hertz,
                                            int flags) override;
  void SetGraphics(const std::shared_ptr<TGraphics>& graphics) override;
  void Flip(int sync) override;
  bool SetFullScreen(bool on) override { return gl_->SetFullScreen(on); }

  std::shared_ptr<TImageFrame> CreateFrameFromPixmap(const std::shared_ptr<TPixmap>& pixmap,
                                                     int flags) override;
  int SetBlend(int mode) override;
  int SetAlpha(float alpha) override;
  int SetColor(int red, int green, int blue) override;
  int SetClsColor(int red, int green, int blue) override;
  int SetViewport(int x, int y, int width, int height) override;
  int SetTransform(float ix, float iy, float jx, float jy) override;
  int SetLineWidth(float width) override;
  int Cls() override;
  int Plot(float x, float y) override;
  int DrawLine(float x0, float y0, float x1, float y1, float tx, float ty) override;
  int DrawRect(float x0, float y0, float x1, float y1, float tx, float ty) override;
  int DrawOval(float x0, float y0, float x1, float y1, float tx, float ty) override;
  int DrawPoly(const std::vector<float>& points, float handle_x, float handle_y, float origin_x,
               float origin_y) override;
  int DrawPixmap(const std::shared_ptr<TPixmap>& pixmap, int x, int y) override;
  std::shared_ptr<TPixmap> GrabPixmap(int x, int y, int width, int height) override;
  std::shared_ptr<TImageFrame> GrabLayer(int width, int height) override;
  int DrawLayer(TImageFrame& layer) override;
  // In gl_atlas_page.cpp.
  std::shared_ptr<TAtlasPage> CreateAtlasPage(int width, int height, int layers,
                                              int flags) override;

  // Forgets the cached GL state and sets up the pixel projection.
  virtual void ResetGLContext(const std::shared_ptr<TGraphics>& graphics);

 private:
  std::shared_ptr<TGLGraphicsDriver> gl_;
};

std::shared_ptr<TGLDraw2DDriver> GLDraw2DDriver();

// Segments of an oval with half-axes xr, yr: |xr| + |yr| truncated, at least
// 12, rounded down to a multiple of 4.
int OvalSegments(float xr, float yr);

// Sends the lines and points kept back (see DrawLine); everything that draws,
// reads pixels, changes GL state or switches context calls it first.
void GLFlushPrimitives();
// Shared with textured drawing: bind only on change, toggle texturing only
// on change.
void GLBindTexture(unsigned name);
// A deleted texture stays bound in the drawing context until another is
// bound, and its name may come back for a new texture: bind that one anew.
void GLForgetTexture(unsigned name);
void GLEnableTexturing();
void GLDisableTexturing();
// The matrix last sent by SetTransform.
void GLTransform(float& ix, float& iy, float& jx, float& jy);
// The colour bytes (red, green, blue, alpha) last sent.
const unsigned char* GLColorBytes();
