/*
 * Turns 2D calls into recorded draws instead of drawing at once, and paints them when the frame is
 * presented. Setters change a shared record state, and each draw is stamped with that state when
 * it is recorded. Points and lines under the solid or mask blend are held back as raw coordinates
 * and become draws at the next setter or draw, so they keep their place in draw order. At Flip the
 * frame becomes a cell map, which is compared with the last painted one. The frame is then painted
 * whole or in merged damaged rectangles, and presented. Free functions below reach the driver
 * through one file-level pointer that the constructor sets and the destructor clears.
 */
#include "gfx/gl/gl_draw2d_driver.h"

#include <SDL_opengl.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/gl/gl_image_frame.h"
#include "gfx/pixmap.h"
#include "platform/numeric.h"

namespace {

// The frame state of the most recently constructed driver; the GL* functions below fall back to
// direct GL calls or defaults while it is null.
constinit TGLFrameState* live_state = nullptr;

// Each pass over the draws sends their state again, and llvmpipe copies its
// whole drawing state at every change: two damaged rectangles closer than
// this many pixels of waste are cheaper painted as one (measured on
// bonus.qkr: 2048 beat 0, 1024 and 4096).
constexpr int kPassCost = 2048;

// For example, 300 becomes 255 and -4 becomes 0.
unsigned char ClampByte(int v) {
  return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

TGLRect SurfaceRect() {
  return {0, 0, GraphicsWidth(), GraphicsHeight()};
}

TGLVertex At(float x, float y) {
  TGLVertex v;
  v.x = x;
  v.y = y;
  return v;
}

// A draw of `kind` with the state recorded so far.
TGLDraw Stamped(const TGLFrameState& st, TGLDrawKind kind) {
  // With a whole viewport the scissor is the surface's current size, not the stored rectangle, so
  // it follows the surface.
  const TGLRecordState& r = st.record;
  TGLDraw d;
  d.kind = kind;
  d.blend = static_cast<uint8_t>(r.blend);
  std::memcpy(d.color, r.color, 4);
  d.line_width = r.line_width;
  d.scissor = r.whole_viewport ? SurfaceRect() : r.scissor;
  return d;
}

void Record(TGLFrameState& st, const TGLDraw& d, const TGLVertex* v, std::size_t n, float margin,
            uint64_t extra_hash = 0) {
  // The surface rect lets Add clip the draw's bounds and flag vertices past the edge; extra_hash
  // folds in content the vertices do not carry, such as pixmap pixels.
  st.frame.Add(d, v, n, margin, SurfaceRect(), extra_hash);
}

// Local point through the matrix, then translated.
TGLVertex Transformed(const TGLRecordState& r, float lx, float ly, float tx, float ty,
                      float offset = 0.0f) {
  // The x uses ix and iy, the y uses jx and jy. With ix = jy = 1 and iy = jx = 0, local (2, 3),
  // translation (10, 20) and offset 0.5 give (12.5, 23.5).
  return At(lx * r.ix + ly * r.iy + tx + offset, lx * r.jx + ly * r.jy + ty + offset);
}

bool Unblended(const TGLRecordState& r) {
  // Only these blends are held back; held primitives are stamped when flushed, so every setter of
  // a stamped field must call RecordHeld first.
  return r.blend == BLEND_SOLID || r.blend == BLEND_MASK;
}

// Points and lines reach a pixel or so past their vertices, more when wide.
float Reach(const TGLRecordState& r) {
  // Width 3 gives a margin of 3; width 0.5 still gives 1.
  return r.line_width > 1.0f ? r.line_width : 1.0f;
}

// The lines and points held back, as draws.
void RecordHeld(TGLFrameState& st) {
  // Lines are kept as four floats (x0, y0, x1, y1) and points as two; the loop bounds skip any
  // incomplete trailing group. One stamp serves all of them because the state has not changed
  // since they were held.
  TGLHeldPrimitives& h = st.held;
  if (h.lines.empty() && h.points.empty()) return;
  const float reach = Reach(st.record);
  const TGLDraw line = Stamped(st, TGLDrawKind::kLine);
  for (std::size_t i = 0; i + 3 < h.lines.size(); i += 4) {
    const TGLVertex ends[2] = {At(h.lines[i], h.lines[i + 1]), At(h.lines[i + 2], h.lines[i + 3])};
    Record(st, line, ends, 2, reach);
  }
  const TGLDraw point = Stamped(st, TGLDrawKind::kPoint);
  for (std::size_t i = 0; i + 1 < h.points.size(); i += 2) {
    const TGLVertex at = At(h.points[i], h.points[i + 1]);
    Record(st, point, &at, 1, reach);
  }
  h.lines.clear();
  h.points.clear();
}

}  // namespace

TGLFrameState* GLFrameState() {
  return live_state;
}

TGLDraw2DDriver::TGLDraw2DDriver(std::shared_ptr<TGLGraphicsDriver> gl)
    : gl_(std::move(gl)), frame_(std::make_unique<TGLFrameState>()) {
  // Every driver built takes this pointer over, and the destructor sets it to null whichever
  // driver it points to.
  live_state = frame_.get();
}

TGLDraw2DDriver::~TGLDraw2DDriver() {
  live_state = nullptr;
}

int OvalSegments(float xr, float yr) {
  // For example, xr = 10 and yr = 7.5 give 17, then 16; xr = yr = 3 give 6, raised to 12.
  int segments = TruncateToInt(std::fabs(xr) + std::fabs(yr));
  if (segments < 12) segments = 12;
  return segments & ~3;
}

void GLBindTexture(unsigned name) {
  if (live_state) {
    // The painter skips a bind to the name it already holds and keeps its cache matching the
    // context.
    live_state->painter.BindTexture(name);
  } else {
    glBindTexture(GL_TEXTURE_2D, name);
  }
}

void GLForgetTexture(unsigned name) {
  // Without a driver there is no cache to correct.
  if (live_state) live_state->painter.ForgetTexture(name);
}

void GLTransform(float& ix, float& iy, float& jx, float& jy) {
  // A default record state stands in for the matrix when no driver exists.
  static const TGLRecordState none;
  const TGLRecordState& r = live_state ? live_state->record : none;
  ix = r.ix;
  iy = r.iy;
  jx = r.jx;
  jy = r.jy;
}

const unsigned char* GLColorBytes() {
  static const TGLRecordState none;
  return (live_state ? live_state->record : none).color;
}

void GLRecordTexturedQuad(const TGLTextureStamp& texture, bool layered, const TGLVertex* corners,
                          std::shared_ptr<const void> owner) {
  // Without a driver the quad is dropped.
  if (!live_state) return;
  TGLFrameState& st = *live_state;
  // Held points and lines go first, so the quad stays after them in draw order.
  RecordHeld(st);
  TGLDraw d = Stamped(st, layered ? TGLDrawKind::kLayeredQuad : TGLDrawKind::kTexturedQuad);
  d.texture = texture;
  Record(st, d, corners, 4, 1.0f);
  // The frame keeps the owner until it is cleared, so the texture outlives the painting of this
  // draw.
  if (owner) st.frame.Hold(std::move(owner));
}

std::vector<TGraphicsMode> TGLDraw2DDriver::GraphicsModes() {
  return gl_->GraphicsModes();
}

std::shared_ptr<TGraphics> TGLDraw2DDriver::AttachGraphics(void* window, int flags) {
  auto g = gl_->AttachGraphics(window, flags);
  if (!g) return nullptr;
  // shared_from_this needs this driver to be owned by a shared_ptr, as GLDraw2DDriver makes it; a
  // failed GL graphics gives null.
  return TDraw2DGraphics::Create(g, std::static_pointer_cast<TDraw2DDriver>(shared_from_this()));
}

std::shared_ptr<TGraphics> TGLDraw2DDriver::CreateGraphics(int width, int height, int depth,
                                                           int hertz, int flags) {
  auto g = gl_->CreateGraphics(width, height, depth, hertz, flags);
  if (!g) return nullptr;
  return TDraw2DGraphics::Create(g, std::static_pointer_cast<TDraw2DDriver>(shared_from_this()));
}

void TGLDraw2DDriver::SetGraphics(const std::shared_ptr<TGraphics>& graphics) {
  // What was drawn so far belongs to the surface being left.
  if (CurrentGraphics() && GraphicsWidth() > 0) SendRecordedDraws();
  // Clearing also drops the frame's pixmap copies and held owners.
  frame_->frame.Clear();
  auto draw = std::dynamic_pointer_cast<TDraw2DGraphics>(graphics);
  // Null or non-Draw2D graphics detach the driver from any surface.
  if (!draw) {
    TDraw2DGraphics::ClearCurrent();
    gl_->SetGraphics(nullptr);
    return;
  }
  gl_->SetGraphics(draw->_graphics);
  // The projection is set for the new surface before it becomes current.
  ResetGLContext(graphics);
  draw->MakeCurrent();
}

void TGLDraw2DDriver::Flip(int sync) {
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  const TGLRect surface = SurfaceRect();
  const bool keeps = GLCurrentSurfaceKeepsFrames();
  // Later reasons overwrite earlier ones, so "asked" wins over "window"; "read-back" only fills an
  // empty reason.
  if (GLTakeSurfaceLoss()) st.whole_reason = "window";
  if (TakeWholeFrameRequest()) st.whole_reason = "asked";
  // Draws sent mid-frame are already on the surface, so it no longer matches the painted map and
  // damage cannot be trusted.
  if (st.frame.sent > 0 && !st.whole_reason) st.whole_reason = "read-back";
  st.next.Build(st.frame, surface.right, surface.bottom);

  TFrameRepaint repaint;
  repaint.damage = keeps;
  repaint.surface = surface.Area();
  std::vector<TGLRect> damage;
  if (!keeps || st.whole_reason) {
    repaint.whole = true;
    // A surface that does not keep its frames is always painted whole, with an empty reason.
    repaint.reason = keeps ? st.whole_reason : "";
    repaint.area = repaint.surface;
    // Draws before frame.sent are already on the surface, so painting starts after them.
    st.painter.Paint(st.frame, st.frame.sent, surface, surface);
  } else {
    repaint.whole = false;
    // For example, two 64 by 64 rectangles whose union would add fewer than 2048 uncovered pixels
    // are painted as one.
    damage = GLMergeNearbyRects(st.next.Damage(st.painted), kPassCost);
    for (const TGLRect& rect : damage) {
      // Each damaged rectangle replays the frame from draw 0 clipped to it; the surface keeps its
      // pixels everywhere else.
      st.painter.Paint(st.frame, 0, rect, surface);
      repaint.area += rect.Area();
    }
  }
  NoteFrameRepaint(repaint);
  gl_->Present(sync, repaint.whole ? nullptr : &damage);
  // This frame's map becomes the baseline, and the old one is rebuilt by the next Build.
  std::swap(st.painted, st.next);
  st.frame.Clear();
  st.whole_reason = nullptr;
}

void TGLDraw2DDriver::SendRecordedDraws() {
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  // Repeated calls with nothing new recorded paint nothing.
  if (st.frame.sent == st.frame.draws.size()) return;
  const TGLRect surface = SurfaceRect();
  st.painter.Paint(st.frame, st.frame.sent, surface, surface);
  // A nonzero sent makes the next Flip repaint the whole frame.
  st.frame.sent = st.frame.draws.size();
}

std::shared_ptr<TImageFrame> TGLDraw2DDriver::CreateFrameFromPixmap(
    const std::shared_ptr<TPixmap>& pixmap, int flags) {
  if (!pixmap) return nullptr;
  // Uploads go through the shared context; the drawing context must be current again on both the
  // normal and the throwing path.
  gl_->SwapSharedContext();
  std::shared_ptr<TImageFrame> frame;
  try {
    frame = TGLImageFrame::CreateFromPixmap(pixmap, flags);
    glFlush();  // the drawing context reads what the shared one wrote
  } catch (...) {
    gl_->SwapSharedContext();
    throw;
  }
  gl_->SwapSharedContext();
  return frame;
}

int TGLDraw2DDriver::SetBlend(int mode) {
  TGLFrameState& st = *frame_;
  // An unchanged mode returns without flushing, because held primitives would be stamped with the
  // same blend anyway.
  if (mode == st.record.blend) return 0;
  RecordHeld(st);
  st.record.blend = mode;
  return 0;
}

int TGLDraw2DDriver::SetAlpha(float alpha) {
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  if (alpha > 1.0f) alpha = 1.0f;
  // NaN fails this test and becomes 0.
  if (!(alpha >= 0.0f)) alpha = 0.0f;
  st.record.color[3] = static_cast<unsigned char>(TruncateToInt(alpha * 255.0));
  return 0;
}

int TGLDraw2DDriver::SetColor(int red, int green, int blue) {
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  st.record.color[0] = ClampByte(red);
  st.record.color[1] = ClampByte(green);
  st.record.color[2] = ClampByte(blue);
  return 0;
}

int TGLDraw2DDriver::SetClsColor(int red, int green, int blue) {
  // The clear colour is not stamped onto held primitives and is read only by Cls, so nothing is
  // flushed.
  TGLRecordState& r = frame_->record;
  r.clear[0] = ClampByte(red);
  r.clear[1] = ClampByte(green);
  r.clear[2] = ClampByte(blue);
  return 0;
}

int TGLDraw2DDriver::SetViewport(int x, int y, int width, int height) {
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  // The flag lets Stamped follow the surface size; the scissor is stored with right and bottom
  // exclusive, so (10, 20, 100, 50) gives {10, 20, 110, 70}.
  st.record.whole_viewport =
      x == 0 && y == 0 && width == GraphicsWidth() && height == GraphicsHeight();
  st.record.scissor = {x, y, x + width, y + height};
  return 0;
}

int TGLDraw2DDriver::SetTransform(float ix, float iy, float jx, float jy) {
  // No flush is needed: held lines are transformed when drawn, and points ignore the matrix.
  TGLRecordState& r = frame_->record;
  r.ix = ix;
  r.iy = iy;
  r.jx = jx;
  r.jy = jy;
  return 0;
}

int TGLDraw2DDriver::SetLineWidth(float width) {
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  st.record.line_width = width;
  return 0;
}

int TGLDraw2DDriver::Cls() {
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  TGLDraw d = Stamped(st, TGLDrawKind::kClear);
  std::memcpy(d.color, st.record.clear, 4);
  // The clear is solid whatever blend is set; Add gives it the scissor clipped to the surface as
  // bounds.
  d.blend = BLEND_SOLID;
  Record(st, d, nullptr, 0, 0.0f);
  return 0;
}

int TGLDraw2DDriver::Plot(float x, float y) {
  TGLFrameState& st = *frame_;
  if (Unblended(st.record)) {
    // Points ignore the matrix; the half pixel centres the vertex, so Plot(3, 4) lands at (3.5,
    // 4.5).
    st.held.points.insert(st.held.points.end(), {x + 0.5f, y + 0.5f});
    return 0;
  }
  RecordHeld(st);
  const TGLVertex at = At(x + 0.5f, y + 0.5f);
  Record(st, Stamped(st, TGLDrawKind::kPoint), &at, 1, Reach(st.record));
  return 0;
}

int TGLDraw2DDriver::DrawLine(float x0, float y0, float x1, float y1, float tx, float ty) {
  TGLFrameState& st = *frame_;
  // Both ends get the half-pixel offset after the transform.
  const TGLVertex ends[2] = {Transformed(st.record, x0, y0, tx, ty, 0.5f),
                             Transformed(st.record, x1, y1, tx, ty, 0.5f)};
  if (Unblended(st.record)) {
    st.held.lines.insert(st.held.lines.end(), {ends[0].x, ends[0].y, ends[1].x, ends[1].y});
    return 0;
  }
  RecordHeld(st);
  Record(st, Stamped(st, TGLDrawKind::kLine), ends, 2, Reach(st.record));
  return 0;
}

int TGLDraw2DDriver::DrawRect(float x0, float y0, float x1, float y1, float tx, float ty) {
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  const TGLRecordState& r = st.record;
  // All four corners are transformed, so a rotating matrix gives a rotated quad.
  const TGLVertex corners[4] = {Transformed(r, x0, y0, tx, ty), Transformed(r, x1, y0, tx, ty),
                                Transformed(r, x1, y1, tx, ty), Transformed(r, x0, y1, tx, ty)};
  Record(st, Stamped(st, TGLDrawKind::kQuad), corners, 4, 1.0f);
  return 0;
}

int TGLDraw2DDriver::DrawOval(float x0, float y0, float x1, float y1, float tx, float ty) {
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  const float xr = (x1 - x0) * 0.5f, yr = (y1 - y0) * 0.5f;
  const int segments = OvalSegments(xr, yr);
  // A 100 by 50 box gives xr = 50, yr = 25, so 72 segments of 5 degrees each.
  const float cx = x0 + xr, cy = y0 + yr;
  std::vector<TGLVertex> points(static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) {
    const double theta = static_cast<double>(i) * 360.0 / segments;
    points[static_cast<std::size_t>(i)] =
        Transformed(st.record, cx + xr * static_cast<float>(CosDeg(theta)),
                    cy - yr * static_cast<float>(SinDeg(theta)), tx, ty);
  }
  Record(st, Stamped(st, TGLDrawKind::kPolygon), points.data(), points.size(), 1.0f);
  return 0;
}

int TGLDraw2DDriver::DrawPoly(const std::vector<float>& points, float handle_x, float handle_y,
                              float origin_x, float origin_y) {
  // Fewer than three points, or an odd count of floats, draws nothing.
  if (points.size() < 6 || points.size() % 2 != 0) return 0;
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  std::vector<TGLVertex> corners;
  corners.reserve(points.size() / 2);
  for (size_t i = 0; i < points.size(); i += 2) {
    corners.push_back(
        Transformed(st.record, points[i] + handle_x, points[i + 1] + handle_y, origin_x, origin_y));
  }
  Record(st, Stamped(st, TGLDrawKind::kPolygon), corners.data(), corners.size(), 1.0f);
  return 0;
}

int TGLDraw2DDriver::DrawPixmap(const std::shared_ptr<TPixmap>& pixmap, int x, int y) {
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0) return 0;
  TGLFrameState& st = *frame_;
  RecordHeld(st);
  // A copy: the caller may change its pixmap before the frame is painted.
  auto rgba = pixmap->format == PIX_RGBA8888 ? pixmap->Copy() : pixmap->Convert(PIX_RGBA8888);
  // The hash takes the width and width * 4 bytes of each row, leaving out pitch padding, so a
  // changed image changes the draw's hash.
  uint64_t hash = GLHashBytes(&rgba->width, sizeof rgba->width);
  for (int row = 0; row < rgba->height; ++row)
    hash = GLHashBytes(rgba->PixelPtr(0, row), static_cast<std::size_t>(rgba->width) * 4, hash);
  // Copied without blending or the alpha test.
  TGLDraw d = Stamped(st, TGLDrawKind::kPixels);
  d.blend = BLEND_SOLID;
  // d.pixmap indexes the copy in frame.pixmaps, which keeps it until the frame is cleared.
  d.pixmap = static_cast<uint32_t>(st.frame.pixmaps.size());
  st.frame.pixmaps.push_back(rgba);
  // The corners are the last pixels inclusive: a 10 by 5 image at (0, 0) spans (0, 0) to (9, 4),
  // and Add turns that into bounds {0, 0, 10, 5}.
  const TGLVertex corners[2] = {
      At(static_cast<float>(x), static_cast<float>(y)),
      At(static_cast<float>(x + rgba->width - 1), static_cast<float>(y + rgba->height - 1))};
  Record(st, d, corners, 2, 0.0f, hash);
  return 0;
}

// One quad over a two-texel texture (gl_frame_painter.cpp): texel row 0 on
// the first row, row 1 on the next, and so on.
int TGLDraw2DDriver::DrawScanLines(int left, int top, int right, int bottom) {
  TGLFrameState& st = *frame_;
  const unsigned char alpha = st.record.color[3];
  // The clear texel is told apart by its alpha.
  if (alpha == 0) return -1;
  RecordHeld(st);
  // Under the mask blend lines below half alpha fail the alpha test.
  if (st.record.blend == BLEND_MASK && alpha < 128) return 0;
  // An odd last line is dropped. With top 10 and bottom 20, rows is 5 and y1 is 19.
  const int rows = (bottom - top + 1) / 2;
  const float x0 = static_cast<float>(left), x1 = static_cast<float>(right);
  const float y0 = static_cast<float>(top), y1 = static_cast<float>(top + 2 * rows - 1);
  TGLVertex quad[4] = {At(x0, y0), At(x1, y0), At(x1, y1), At(x0, y1)};
  for (TGLVertex& q : quad) q.u = 0.5f;
  // The v runs from 0 at the top edge to (2 * rows - 1) / 2 at the bottom; u stays in the middle
  // of the texel column.
  quad[2].v = quad[3].v = static_cast<float>(2 * rows - 1) * 0.5f;
  Record(st, Stamped(st, TGLDrawKind::kRowRun), quad, 4, 0.0f);
  return 0;
}

std::shared_ptr<TPixmap> TGLDraw2DDriver::GrabPixmap(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // The frame so far must be on the surface to be read.
  SendRecordedDraws();
  auto pixmap = TPixmap::Create(width, height, PIX_RGBA8888, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, pixmap->pitch / 4);
  // GL counts rows from the bottom: a surface 600 high read at y = 0 with height 100 starts at GL
  // row 500.
  glReadPixels(x, GraphicsHeight() - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
               pixmap->pixels);
  // Row length goes back to the default so later reads use their own width.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // The buffer's rows run bottom-up.
  std::vector<uint8_t> row(static_cast<size_t>(pixmap->pitch));
  // The rows are swapped pairwise through a temporary row; a middle row stays in place.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(row.data(), pixmap->PixelPtr(0, top), row.size());
    std::memcpy(pixmap->PixelPtr(0, top), pixmap->PixelPtr(0, bottom), row.size());
    std::memcpy(pixmap->PixelPtr(0, bottom), row.data(), row.size());
  }
  return pixmap;
}

void TGLDraw2DDriver::ResetGLContext(const std::shared_ptr<TGraphics>& graphics) {
  TGLFrameState& st = *frame_;
  int width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  graphics->GetSettings(width, height, depth, hertz, flags);
  // Both caches are forgotten, so the first frame on this surface is painted whole.
  st.painter.Forget();
  st.painted.Forget();
  st.whole_reason = "first frame";
  // A draw recorded so far is already stamped; the next ones send the
  // whole state again.
  st.record.blend = 0;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Pixel units with y pointing down: (0, 0) is the top-left corner.
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, width, height);
}

std::shared_ptr<TGLDraw2DDriver> GLDraw2DDriver() {
  // The single driver is built on the first call and lives until the program ends.
  static auto driver = std::make_shared<TGLDraw2DDriver>(GLGraphicsDriver());
  return driver;
}
