#pragma once
// 2D drawing in OpenGL 1.x immediate mode on a y-down pixel projection. The
// matrix is applied on the CPU. Draws are recorded (gl_frame.h) and painted
// at the present: in full, or on a surface that keeps its pixels only where
// the frame differs from the last (gl_graphics_driver.h decides which).

#include <memory>
#include <vector>

#include "gfx/draw2d.h"
#include "gfx/gl/gl_frame_state.h"
#include "gfx/gl/gl_graphics_driver.h"

class TGLDraw2DDriver : public TDraw2DDriver {
 public:
  explicit TGLDraw2DDriver(std::shared_ptr<TGLGraphicsDriver> gl);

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
  int DrawScanLines(int left, int top, int right, int bottom) override;
  // In gl_atlas_page.cpp.
  std::shared_ptr<TAtlasPage> CreateAtlasPage(int width, int height, int layers,
                                              int flags) override;

  // Forgets the cached GL state and sets up the pixel projection.
  virtual void ResetGLContext(const std::shared_ptr<TGraphics>& graphics);

  TGLDraw2DDriver(const TGLDraw2DDriver&) = delete;
  TGLDraw2DDriver& operator=(const TGLDraw2DDriver&) = delete;
  ~TGLDraw2DDriver() override;

  // Paints the draws recorded so far in full, as they are; the frame is then
  // repainted in full at its present (a read-back, or a test).
  void SendRecordedDraws();

 private:
  std::shared_ptr<TGLGraphicsDriver> gl_;
  std::unique_ptr<TGLFrameState> frame_;
};

std::shared_ptr<TGLDraw2DDriver> GLDraw2DDriver();

// Segments of an oval with half-axes xr, yr: |xr| + |yr| truncated, at least
// 12, rounded down to a multiple of 4.
int OvalSegments(float xr, float yr);

// For texture work outside painting (uploads, new textures): bind only on
// change. A deleted texture stays bound in the drawing context until another
// is bound, and its name may come back for a new texture: bind that one anew.
void GLBindTexture(unsigned name);
void GLForgetTexture(unsigned name);
// The matrix last sent by SetTransform.
void GLTransform(float& ix, float& iy, float& jx, float& jy);
// The colour bytes (red, green, blue, alpha) draws are recorded with.
const unsigned char* GLColorBytes();
// Records a textured quad (2D texture, or layered when `layered`): corners
// in surface pixels with their texture coordinates, in drawing order. `owner`
// keeps the texture alive until the frame is painted.
void GLRecordTexturedQuad(const TGLTextureStamp& texture, bool layered, const TGLVertex* corners,
                          std::shared_ptr<const void> owner);
