#include "gfx/gl/gl_frame_painter.h"

#include <SDL_opengl.h>

#include <cstring>

#include "gfx/draw2d.h"
#include "gfx/gl/gl_image_frame.h"
#include "gfx/graphics.h"
#include "gfx/pixmap.h"

namespace {

bool Batched(TGLDrawKind kind) {
  switch (kind) {
    case TGLDrawKind::kPoint:
    case TGLDrawKind::kLine:
    case TGLDrawKind::kQuad:
    case TGLDrawKind::kTexturedQuad:
    case TGLDrawKind::kLayeredQuad:
      return true;
    default:
      return false;
  }
}

GLenum Primitive(TGLDrawKind kind) {
  switch (kind) {
    case TGLDrawKind::kPoint:
      return GL_POINTS;
    case TGLDrawKind::kLine:
      return GL_LINES;
    case TGLDrawKind::kPolygon:
      return GL_POLYGON;
    default:
      return GL_QUADS;
  }
}

}  // namespace

void TGLPainter::Forget() {
  blend_ = 0;
  color_known_ = false;
  line_width_ = -1.0f;
  bound_ = kUnknown;
  texturing_ = -1;
  scissoring_ = -1;
  open_ = kUnknown;
  batch_ = nullptr;
  glDisable(GL_TEXTURE_2D);
  texturing_ = 0;
}

void TGLPainter::BindTexture(unsigned name) {
  if (bound_ == name) return;
  bound_ = name;
  glBindTexture(GL_TEXTURE_2D, name);
}

void TGLPainter::ForgetTexture(unsigned name) {
  if (bound_ == name) bound_ = kUnknown;
}

void TGLPainter::SetTexturing(bool on) {
  if (texturing_ == static_cast<int>(on)) return;
  texturing_ = on;
  if (on) {
    glEnable(GL_TEXTURE_2D);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}

void TGLPainter::SetBlend(int mode) {
  if (mode == blend_) return;
  blend_ = mode;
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
}

void TGLPainter::SetColor(const unsigned char* color) {
  if (color_known_ && std::memcmp(color_, color, 4) == 0) return;
  std::memcpy(color_, color, 4);
  color_known_ = true;
  glColor4ubv(color_);
}

void TGLPainter::SetLineWidth(float width) {
  if (width == line_width_) return;
  line_width_ = width;
  glLineWidth(width);
}

void TGLPainter::SetScissor(const TGLRect& scissor) {
  if (scissor == surface_) {
    if (scissoring_ != 0) glDisable(GL_SCISSOR_TEST);
    scissoring_ = 0;
    return;
  }
  if (scissoring_ != 1) glEnable(GL_SCISSOR_TEST);
  scissoring_ = 1;
  if (scissor == scissor_) return;
  scissor_ = scissor;
  // GL counts rows from the bottom.
  glScissor(scissor.left, surface_.bottom - scissor.bottom, scissor.right - scissor.left,
            scissor.bottom - scissor.top);
}

void TGLPainter::Begin(unsigned mode) {
  glBegin(mode);
  open_ = mode;
}

void TGLPainter::End() {
  if (open_ == kUnknown) return;
  glEnd();
  if (batch_ && batch_->kind == TGLDrawKind::kLayeredQuad) glDisable(GL_TEXTURE_3D);
  open_ = kUnknown;
  batch_ = nullptr;
}

bool TGLPainter::Continues(const TGLDraw& d, const TGLRect& scissor) const {
  const TGLDraw* b = batch_;
  return b && b->kind == d.kind && b->blend == d.blend && std::memcmp(b->color, d.color, 4) == 0 &&
         b->line_width == d.line_width && b->texture.name == d.texture.name &&
         batch_scissor_ == scissor;
}

void TGLPainter::Paint(const TGLFrame& frame, std::size_t from, const TGLRect& clip,
                       const TGLRect& surface) {
  if (!(surface == surface_)) {
    surface_ = surface;
    scissoring_ = -1;
    scissor_ = {};
  }
  for (std::size_t i = from; i < frame.draws.size(); ++i) {
    const TGLDraw& d = frame.draws[i];
    if (d.bounds.Intersect(clip).Empty()) continue;
    Draw(frame, d, d.scissor.Intersect(clip).Intersect(surface));
  }
  End();
}

void TGLPainter::Draw(const TGLFrame& frame, const TGLDraw& d, const TGLRect& scissor) {
  const TGLVertex* v = &frame.vertices[d.first];
  if (Batched(d.kind) && !d.crosses && Continues(d, scissor)) {
    // Same state: only the vertices.
  } else {
    End();
    SetScissor(scissor);
    SetBlend(d.blend);
    switch (d.kind) {
      case TGLDrawKind::kClear:
        glClearColor(d.color[0] / 255.0f, d.color[1] / 255.0f, d.color[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
      case TGLDrawKind::kRowRun:
        DrawRowRun(frame, d);
        return;
      case TGLDrawKind::kPixels:
        DrawPixels(frame, d);
        return;
      case TGLDrawKind::kTexturedQuad:
        BindTexture(d.texture.name);
        SetTexturing(true);
        break;
      case TGLDrawKind::kLayeredQuad:
        glBindTexture(GL_TEXTURE_3D, d.texture.name);
        glEnable(GL_TEXTURE_3D);
        break;
      default:
        SetTexturing(false);
        break;
    }
    SetColor(d.color);
    if (d.kind == TGLDrawKind::kPoint || d.kind == TGLDrawKind::kLine) SetLineWidth(d.line_width);
    if (d.crosses) {
      DrawAlone(d, v);
      return;
    }
    Begin(Primitive(d.kind));
    if (Batched(d.kind)) {
      batch_ = &d;
      batch_scissor_ = scissor;
    }
  }
  for (uint32_t k = 0; k < d.count; ++k) {
    if (d.kind == TGLDrawKind::kTexturedQuad) glTexCoord2f(v[k].u, v[k].v);
    if (d.kind == TGLDrawKind::kLayeredQuad) glTexCoord3f(v[k].u, v[k].v, v[k].r);
    glVertex2f(v[k].x, v[k].y);
  }
  if (d.kind == TGLDrawKind::kPolygon) End();
}

// A draw reaching past the surface goes through GL's clipping, and so does
// every other draw sent in the same call: their vertices then come out a
// rounding apart from how they come out sent without it. Sent alone, in a
// call GL cannot merge with its neighbours, each draw comes out the same
// whatever else is drawn with it, so a damaged part painted again matches
// the whole frame.
void TGLPainter::DrawAlone(const TGLDraw& d, const TGLVertex* v) {
  const GLsizei stride = sizeof(TGLVertex);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, stride, &v->x);
  const bool textured = d.kind == TGLDrawKind::kTexturedQuad || d.kind == TGLDrawKind::kLayeredQuad;
  if (textured) {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(d.kind == TGLDrawKind::kLayeredQuad ? 3 : 2, GL_FLOAT, stride, &v->u);
  }
  glDrawArrays(Primitive(d.kind), 0, static_cast<GLsizei>(d.count));
  if (textured) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (d.kind == TGLDrawKind::kLayeredQuad) glDisable(GL_TEXTURE_3D);
}

// Why one alpha-tested quad over a repeating two-texel texture: the software
// rasterizer shades whole 4x4 blocks, so 240 one-pixel rows cost twice a full
// screen, and its polygon stipple is a texture fetch and a discard on every
// pixel anyway; a nearest lookup replacing the colour, with the alpha test
// dropping the clear rows, is the cheapest of the ways measured
// (bench/scanline_overlay.cpp). Texel and line colour are the same bytes, so
// the pixels are exact.
void TGLPainter::DrawRowRun(const TGLFrame& frame, const TGLDraw& d) {
  const bool fresh = !rows_ || rows_->seq != GraphicsSeq();
  if (fresh) {
    // The stale texture goes first, so its name cannot be handed out again
    // and then deleted. Made in the drawing context; the names are shared,
    // so the frame is deleted like any other.
    rows_.reset();
    GLuint name = 0;
    glGenTextures(1, &name);
    ForgetTexture(name);
    rows_ = std::make_shared<TGLImageFrame>();
    rows_->name = name;
    rows_->seq = GraphicsSeq();
  }
  BindTexture(rows_->name);
  if (fresh) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  if (fresh || std::memcmp(rows_color_, d.color, 4) != 0) {
    std::memcpy(rows_color_, d.color, 4);
    const unsigned char texels[8] = {d.color[0], d.color[1], d.color[2], d.color[3], 0, 0, 0, 0};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  }
  SetTexturing(true);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);
  const TGLVertex* v = &frame.vertices[d.first];
  glBegin(GL_QUADS);
  for (uint32_t k = 0; k < d.count; ++k) {
    glTexCoord2f(v[k].u, v[k].v);
    glVertex2f(v[k].x, v[k].y);
  }
  glEnd();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // The alpha test as the blend mode wants it.
  const int blend = blend_;
  blend_ = 0;
  SetBlend(blend);
}

void TGLPainter::DrawPixels(const TGLFrame& frame, const TGLDraw& d) {
  const TPixmap& rgba = *frame.pixmaps[d.pixmap];
  const TGLVertex& at = frame.vertices[d.first];
  SetTexturing(false);
  // Raster position at the top-left; a negative zoom walks the rows down.
  glRasterPos2i(static_cast<int>(at.x), static_cast<int>(at.y));
  glPixelZoom(1.0f, -1.0f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba.pitch / 4);
  glDrawPixels(rgba.width, rgba.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelZoom(1.0f, 1.0f);
}
