#include "gfx/gl/gl_draw2d_driver.h"

#include <SDL_opengl.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "gfx/gl/gl_drawn_area.h"
#include "gfx/gl/gl_graphics_driver.h"
#include "gfx/gl/gl_image_frame.h"
#include "gfx/gl/gl_row_run.h"
#include "gfx/pixmap.h"
#include "platform/numeric.h"

namespace {

constexpr unsigned kUnknownTexture = ~0u;

struct DrawState {
  int blend = 0;  // last mode sent; 0 = unknown
  unsigned char color[4] = {0, 0, 0, 0};
  float ix = 0, iy = 0, jx = 0, jy = 0;
  unsigned bound_texture = kUnknownTexture;
  bool texturing = false;
  float line_width = 1.0f;
};

// Lines and points drawn without blending in one colour are kept and sent
// together: their pixels do not depend on the order, and a run of them (the
// scan lines: 240 lines, each with its end point) becomes one draw
// (gl_row_run.h).
struct PendingPrimitives {
  std::vector<float> lines, points;  // x, y pairs
};

// The layer the surface still holds everywhere but where it was drawn on
// since (gl_drawn_area.h); 0 when none. Only a surface drawn into our own
// framebuffer keeps its pixels from one frame to the next.
struct SurfaceLayer {
  uint64_t id = 0;
  unsigned framebuffer = 0;
};

SurfaceLayer& HeldLayer() {
  static SurfaceLayer held;
  return held;
}

void ForgetHeldLayer() {
  HeldLayer().id = 0;
}

PendingPrimitives& Pending() {
  static PendingPrimitives pending;
  return pending;
}

// Constant-initialised and trivially destroyed: textures released at exit
// may still consult it.
constinit DrawState draw_state;

DrawState& State() {
  return draw_state;
}

unsigned char ClampByte(int v) {
  return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Local point through the matrix, then translated.
void Vertex(float lx, float ly, float tx, float ty, float offset = 0.0f) {
  const DrawState& s = State();
  const float x = lx * s.ix + ly * s.iy + tx + offset, y = lx * s.jx + ly * s.jy + ty + offset;
  glVertex2f(x, y);
  GLDrawnAreaVertex(x, y);
}

// A pixel-space vertex of a line or point, kept in the drawn area.
void SurfaceVertex(float x, float y) {
  glVertex2f(x, y);
  GLDrawnAreaVertex(x, y);
}

// Pixel copies run with blending and the alpha test out of the way.
class SolidBlendScope {
 public:
  explicit SolidBlendScope(TGLDraw2DDriver& driver) : driver_(driver), old_(State().blend) {
    driver_.SetBlend(BLEND_SOLID);
  }
  ~SolidBlendScope() {
    if (old_ != 0) driver_.SetBlend(old_);
  }
  SolidBlendScope(const SolidBlendScope&) = delete;
  SolidBlendScope& operator=(const SolidBlendScope&) = delete;

 private:
  TGLDraw2DDriver& driver_;
  int old_;
};

bool Unblended() {
  const int blend = draw_state.blend;
  return blend == BLEND_SOLID || blend == BLEND_MASK;
}

}  // namespace

void GLFlushPrimitives() {
  PendingPrimitives& p = Pending();
  if (p.lines.empty() && p.points.empty()) return;
  // Taken out first: drawing them binds and toggles state, which flushes.
  PendingPrimitives batch;
  std::swap(batch, p);
  GLDisableTexturing();
  if (draw_state.line_width != 1.0f ||
      !GLDrawRowRun(batch.lines, batch.points, draw_state.blend, draw_state.color)) {
    const float width = draw_state.line_width;
    if (!batch.lines.empty()) {
      glBegin(GL_LINES);
      for (size_t i = 0; i < batch.lines.size(); i += 4) {
        SurfaceVertex(batch.lines[i], batch.lines[i + 1]);
        SurfaceVertex(batch.lines[i + 2], batch.lines[i + 3]);
        GLDrawnAreaEndPrimitive(width);
      }
      glEnd();
    }
    if (!batch.points.empty()) {
      glBegin(GL_POINTS);
      for (size_t i = 0; i < batch.points.size(); i += 2) {
        SurfaceVertex(batch.points[i], batch.points[i + 1]);
        GLDrawnAreaEndPrimitive(width);
      }
      glEnd();
    }
  }
  // Keep the storage for the next batch.
  batch.lines.clear();
  batch.points.clear();
  std::swap(batch, p);
}

int OvalSegments(float xr, float yr) {
  int segments = TruncateToInt(std::fabs(xr) + std::fabs(yr));
  if (segments < 12) segments = 12;
  return segments & ~3;
}

void GLBindTexture(unsigned name) {
  GLFlushPrimitives();
  DrawState& s = State();
  if (s.bound_texture == name) return;
  s.bound_texture = name;
  glBindTexture(GL_TEXTURE_2D, name);
}

void GLForgetTexture(unsigned name) {
  DrawState& s = State();
  if (s.bound_texture == name) s.bound_texture = kUnknownTexture;
}

void GLEnableTexturing() {
  GLFlushPrimitives();
  DrawState& s = State();
  if (s.texturing) return;
  s.texturing = true;
  glEnable(GL_TEXTURE_2D);
}

void GLDisableTexturing() {
  DrawState& s = State();
  if (!s.texturing) return;
  s.texturing = false;
  glDisable(GL_TEXTURE_2D);
}

void GLTransform(float& ix, float& iy, float& jx, float& jy) {
  const DrawState& s = State();
  ix = s.ix;
  iy = s.iy;
  jx = s.jx;
  jy = s.jy;
}

const unsigned char* GLColorBytes() {
  return State().color;
}

std::vector<TGraphicsMode> TGLDraw2DDriver::GraphicsModes() {
  return gl_->GraphicsModes();
}

std::shared_ptr<TGraphics> TGLDraw2DDriver::AttachGraphics(void* window, int flags) {
  auto g = gl_->AttachGraphics(window, flags);
  if (!g) return nullptr;
  return TDraw2DGraphics::Create(g, std::static_pointer_cast<TDraw2DDriver>(shared_from_this()));
}

std::shared_ptr<TGraphics> TGLDraw2DDriver::CreateGraphics(int width, int height, int depth,
                                                           int hertz, int flags) {
  auto g = gl_->CreateGraphics(width, height, depth, hertz, flags);
  if (!g) return nullptr;
  return TDraw2DGraphics::Create(g, std::static_pointer_cast<TDraw2DDriver>(shared_from_this()));
}

void TGLDraw2DDriver::SetGraphics(const std::shared_ptr<TGraphics>& graphics) {
  GLFlushPrimitives();
  auto draw = std::dynamic_pointer_cast<TDraw2DGraphics>(graphics);
  if (!draw) {
    TDraw2DGraphics::ClearCurrent();
    gl_->SetGraphics(nullptr);
    return;
  }
  gl_->SetGraphics(draw->_graphics);
  ResetGLContext(graphics);
  draw->MakeCurrent();
}

void TGLDraw2DDriver::Flip(int sync) {
  GLFlushPrimitives();
  // What a back buffer holds after a swap is not ours to know; a framebuffer
  // of our own keeps its pixels, unless the present made it anew.
  const unsigned framebuffer = GLCurrentSurfaceFramebuffer();
  gl_->Flip(sync);
  if (framebuffer == 0 || GLCurrentSurfaceFramebuffer() != framebuffer) {
    GLSetSurfaceRowRun(nullptr);
    ForgetHeldLayer();
  }
}

std::shared_ptr<TImageFrame> TGLDraw2DDriver::CreateFrameFromPixmap(
    const std::shared_ptr<TPixmap>& pixmap, int flags) {
  if (!pixmap) return nullptr;
  GLFlushPrimitives();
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
  DrawState& s = State();
  if (mode == s.blend) return 0;
  GLFlushPrimitives();
  s.blend = mode;
  switch (mode) {
    case BLEND_MASK:
      glDisable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GEQUAL, 0.5f);
      break;
    case BLEND_ALPHA:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_ALPHA_TEST);
      break;
    case BLEND_LIGHT:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDisable(GL_ALPHA_TEST);
      break;
    case BLEND_SHADE:
      glEnable(GL_BLEND);
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      glDisable(GL_ALPHA_TEST);
      break;
    default:  // BLEND_SOLID and anything unknown
      glDisable(GL_BLEND);
      glDisable(GL_ALPHA_TEST);
      break;
  }
  return 0;
}

int TGLDraw2DDriver::SetAlpha(float alpha) {
  GLFlushPrimitives();
  DrawState& s = State();
  if (alpha > 1.0f) alpha = 1.0f;
  if (!(alpha >= 0.0f)) alpha = 0.0f;
  s.color[3] = static_cast<unsigned char>(TruncateToInt(alpha * 255.0));
  glColor4ubv(s.color);
  return 0;
}

int TGLDraw2DDriver::SetColor(int red, int green, int blue) {
  GLFlushPrimitives();
  DrawState& s = State();
  s.color[0] = ClampByte(red);
  s.color[1] = ClampByte(green);
  s.color[2] = ClampByte(blue);
  glColor4ubv(s.color);
  return 0;
}

int TGLDraw2DDriver::SetClsColor(int red, int green, int blue) {
  glClearColor(ClampByte(red) / 255.0f, ClampByte(green) / 255.0f, ClampByte(blue) / 255.0f, 1.0f);
  return 0;
}

int TGLDraw2DDriver::SetViewport(int x, int y, int width, int height) {
  GLFlushPrimitives();
  if (x == 0 && y == 0 && width == GraphicsWidth() && height == GraphicsHeight()) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, GraphicsHeight() - y - height, width, height);
  }
  return 0;
}

int TGLDraw2DDriver::SetTransform(float ix, float iy, float jx, float jy) {
  DrawState& s = State();
  s.ix = ix;
  s.iy = iy;
  s.jx = jx;
  s.jy = jy;
  return 0;
}

int TGLDraw2DDriver::SetLineWidth(float width) {
  GLFlushPrimitives();
  State().line_width = width;
  glLineWidth(width);
  return 0;
}

int TGLDraw2DDriver::Cls() {
  GLFlushPrimitives();
  GLDrawnAreaAll();
  glClear(GL_COLOR_BUFFER_BIT);
  return 0;
}

int TGLDraw2DDriver::Plot(float x, float y) {
  if (Unblended()) {
    Pending().points.insert(Pending().points.end(), {x + 0.5f, y + 0.5f});
    return 0;
  }
  GLFlushPrimitives();
  GLDisableTexturing();
  glBegin(GL_POINTS);
  SurfaceVertex(x + 0.5f, y + 0.5f);
  glEnd();
  GLDrawnAreaEndPrimitive(State().line_width);
  return 0;
}

int TGLDraw2DDriver::DrawLine(float x0, float y0, float x1, float y1, float tx, float ty) {
  if (Unblended()) {
    const DrawState& s = State();
    Pending().lines.insert(Pending().lines.end(),
                           {x0 * s.ix + y0 * s.iy + tx + 0.5f, x0 * s.jx + y0 * s.jy + ty + 0.5f,
                            x1 * s.ix + y1 * s.iy + tx + 0.5f, x1 * s.jx + y1 * s.jy + ty + 0.5f});
    return 0;
  }
  GLFlushPrimitives();
  GLDisableTexturing();
  glBegin(GL_LINES);
  Vertex(x0, y0, tx, ty, 0.5f);
  Vertex(x1, y1, tx, ty, 0.5f);
  glEnd();
  GLDrawnAreaEndPrimitive(State().line_width);
  return 0;
}

int TGLDraw2DDriver::DrawRect(float x0, float y0, float x1, float y1, float tx, float ty) {
  GLFlushPrimitives();
  GLDisableTexturing();
  glBegin(GL_QUADS);
  Vertex(x0, y0, tx, ty);
  Vertex(x1, y0, tx, ty);
  Vertex(x1, y1, tx, ty);
  Vertex(x0, y1, tx, ty);
  glEnd();
  GLDrawnAreaEndPrimitive();
  return 0;
}

int TGLDraw2DDriver::DrawOval(float x0, float y0, float x1, float y1, float tx, float ty) {
  GLFlushPrimitives();
  const float xr = (x1 - x0) * 0.5f, yr = (y1 - y0) * 0.5f;
  const int segments = OvalSegments(xr, yr);
  const float cx = x0 + xr, cy = y0 + yr;
  GLDisableTexturing();
  glBegin(GL_POLYGON);
  for (int i = 0; i < segments; ++i) {
    const double theta = static_cast<double>(i) * 360.0 / segments;
    Vertex(cx + xr * static_cast<float>(CosDeg(theta)), cy - yr * static_cast<float>(SinDeg(theta)),
           tx, ty);
  }
  glEnd();
  GLDrawnAreaEndPrimitive();
  return 0;
}

int TGLDraw2DDriver::DrawPoly(const std::vector<float>& points, float handle_x, float handle_y,
                              float origin_x, float origin_y) {
  if (points.size() < 6 || points.size() % 2 != 0) return 0;
  GLFlushPrimitives();
  GLDisableTexturing();
  glBegin(GL_POLYGON);
  for (size_t i = 0; i < points.size(); i += 2) {
    Vertex(points[i] + handle_x, points[i + 1] + handle_y, origin_x, origin_y);
  }
  glEnd();
  GLDrawnAreaEndPrimitive();
  return 0;
}

int TGLDraw2DDriver::DrawPixmap(const std::shared_ptr<TPixmap>& pixmap, int x, int y) {
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0) return 0;
  GLFlushPrimitives();
  auto rgba = pixmap->format == PIX_RGBA8888 ? pixmap : pixmap->Convert(PIX_RGBA8888);
  SolidBlendScope solid(*this);
  GLDisableTexturing();
  // Raster position at the top-left; a negative zoom walks the rows down.
  glRasterPos2i(x, y);
  glPixelZoom(1.0f, -1.0f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glDrawPixels(rgba->width, rgba->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  GLDrawnAreaVertex(static_cast<float>(x), static_cast<float>(y));
  GLDrawnAreaVertex(static_cast<float>(x + rgba->width), static_cast<float>(y + rgba->height));
  GLDrawnAreaEndPrimitive();
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelZoom(1.0f, 1.0f);
  return 0;
}

std::shared_ptr<TPixmap> TGLDraw2DDriver::GrabPixmap(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  GLFlushPrimitives();
  auto pixmap = TPixmap::Create(width, height, PIX_RGBA8888, 4);
  SolidBlendScope solid(*this);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, pixmap->pitch / 4);
  glReadPixels(x, GraphicsHeight() - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
               pixmap->pixels);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // The buffer's rows run bottom-up.
  std::vector<uint8_t> row(static_cast<size_t>(pixmap->pitch));
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(row.data(), pixmap->PixelPtr(0, top), row.size());
    std::memcpy(pixmap->PixelPtr(0, top), pixmap->PixelPtr(0, bottom), row.size());
    std::memcpy(pixmap->PixelPtr(0, bottom), row.data(), row.size());
  }
  return pixmap;
}

std::shared_ptr<TImageFrame> TGLDraw2DDriver::GrabLayer(int width, int height) {
  GLFlushPrimitives();
  if (width <= 0 || height <= 0) return nullptr;
  // Power-of-two sides keep every texel centre exact in float, so nearest
  // sampling hands back each pixel unchanged.
  int tex_w = 1, tex_h = 1;
  while (tex_w < width) tex_w <<= 1;
  while (tex_h < height) tex_h <<= 1;
  if (!GLAcceptsTextureSize(tex_w, tex_h)) return nullptr;
  // Made in the drawing context, which reads its own pixels; the names are
  // shared, so the frame is deleted like any other.
  GLuint texture = 0;
  glGenTextures(1, &texture);
  GLForgetTexture(texture);
  GLBindTexture(texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex_w, tex_h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  auto frame = std::make_shared<TGLLayerFrame>();
  if (const TGLRowRun* run = GLSurfaceRowRun(); run && GLDrawnAreaEmpty(GLDrawnSince::kRun))
    frame->row_run = *run;
  static uint64_t last_id = 0;
  frame->id = ++last_id;
  // The surface is the layer now.
  HeldLayer() = {frame->id, GLCurrentSurfaceFramebuffer()};
  GLDrawnAreaClear(GLDrawnSince::kLayer);
  frame->name = texture;
  frame->u1 = static_cast<float>(width) / static_cast<float>(tex_w);
  frame->v1 = static_cast<float>(height) / static_cast<float>(tex_h);
  frame->seq = GraphicsSeq();
  return frame;
}

int TGLDraw2DDriver::DrawLayer(TImageFrame& layer) {
  GLFlushPrimitives();
  auto* frame = dynamic_cast<TGLImageFrame*>(&layer);
  if (!frame) return 0;
  const auto* kept = dynamic_cast<TGLLayerFrame*>(frame);
  const int w = GraphicsWidth(), h = GraphicsHeight();
  // A surface that still holds this layer needs it back only where it was
  // drawn on since.
  const SurfaceLayer& held = HeldLayer();
  const bool held_here = kept && held.id == kept->id && held.framebuffer != 0 &&
                         held.framebuffer == GLCurrentSurfaceFramebuffer();
  // Opaque, unfiltered, unblended and unmodulated: the software renderers
  // copy such a quad as a plain blit.
  SetBlend(BLEND_SOLID);
  GLBindTexture(frame->name);
  GLEnableTexturing();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // Texture rows run bottom-up like the surface's; the projection's y runs down.
  const auto copy = [frame, w, h](int left, int top, int right, int bottom) {
    const float x0 = static_cast<float>(left), x1 = static_cast<float>(right);
    const float y0 = static_cast<float>(top), y1 = static_cast<float>(bottom);
    const float u0 = frame->u1 * x0 / static_cast<float>(w);
    const float u1 = frame->u1 * x1 / static_cast<float>(w);
    const float v0 = frame->v1 * static_cast<float>(h - top) / static_cast<float>(h);
    const float v1 = frame->v1 * static_cast<float>(h - bottom) / static_cast<float>(h);
    glTexCoord2f(u0, v0);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2f(x1, y0);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y1);
    glTexCoord2f(u0, v1);
    glVertex2f(x0, y1);
  };
  glBegin(GL_QUADS);
  if (held_here) {
    GLForEachDrawnRect(GLDrawnSince::kLayer, 0, 0, w, h, copy);
  } else {
    copy(0, 0, w, h);
  }
  glEnd();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // The surface is now the layer, with nothing drawn over it yet.
  GLSetSurfaceRowRun(kept && kept->row_run ? &*kept->row_run : nullptr);
  GLDrawnAreaClear(GLDrawnSince::kRun);
  GLDrawnAreaClear(GLDrawnSince::kLayer);
  HeldLayer() = {kept ? kept->id : 0, GLCurrentSurfaceFramebuffer()};
  return 0;
}

void TGLDraw2DDriver::ResetGLContext(const std::shared_ptr<TGraphics>& graphics) {
  GLFlushPrimitives();
  GLSetSurfaceRowRun(nullptr);
  ForgetHeldLayer();
  int width = 0, height = 0, depth = 0, hertz = 0, flags = 0;
  graphics->GetSettings(width, height, depth, hertz, flags);
  DrawState& s = State();
  s.blend = 0;
  s.bound_texture = kUnknownTexture;
  glDisable(GL_TEXTURE_2D);
  s.texturing = false;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glViewport(0, 0, width, height);
}

std::shared_ptr<TGLDraw2DDriver> GLDraw2DDriver() {
  static auto driver = std::make_shared<TGLDraw2DDriver>(GLGraphicsDriver());
  return driver;
}
