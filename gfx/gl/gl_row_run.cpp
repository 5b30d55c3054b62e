#include "gfx/gl/gl_row_run.h"

#include <SDL_opengl.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "gfx/draw2d.h"
#include "gfx/gl/gl_draw2d_driver.h"
#include "gfx/gl/gl_drawn_area.h"
#include "gfx/gl/gl_image_frame.h"
#include "gfx/graphics.h"

// Why one alpha-tested quad over a repeating two-texel texture: the software
// rasterizer shades whole 4x4 blocks, so 240 one-pixel rows cost twice a full
// screen, and its polygon stipple is a texture fetch and a discard on every
// pixel anyway; a nearest lookup replacing the colour, with the alpha test
// dropping the clear rows, is the cheapest of the ways measured
// (bench/scanline_overlay.cpp). Texel and line colour are the same bytes, so
// the pixels are exact.

namespace {

using RowRun = TGLRowRun;

struct SurfaceRun {
  bool known = false;
  TGLRowRun run;
};

SurfaceRun& Surface() {
  static SurfaceRun surface;
  return surface;
}

// The pixel whose centre `c` is, if it is one.
bool PixelOf(float c, int& pixel) {
  if (!(std::fabs(c) < 1e6f)) return false;
  const float whole = std::floor(c);
  if (c - whole != 0.5f) return false;
  pixel = static_cast<int>(whole);
  return true;
}

bool FindRun(const std::vector<float>& lines, const std::vector<float>& points, RowRun& run) {
  const size_t rows = points.size() / 2;
  if (rows < 2 || points.size() != rows * 2 || lines.size() != rows * 4) return false;
  for (size_t i = 0; i < rows; ++i) {
    const float* line = &lines[i * 4];
    const float* point = &points[i * 2];
    if (line[1] != line[3] || point[0] != line[2] || point[1] != line[3]) return false;
    int a = 0, b = 0, y = 0;
    if (!PixelOf(line[0], a) || !PixelOf(line[2], b) || !PixelOf(line[1], y)) return false;
    // Without its last pixel a line covers its start to the pixel before its
    // end, either way round; the point fills in the end.
    const int left = a < b ? a : b, right = a < b ? b : a;
    if (i == 0) {
      run.left = left;
      run.right = right;
      run.top = y;
      run.rows = static_cast<int>(rows);
    } else if (left != run.left || right != run.right || y != run.top + 2 * static_cast<int>(i)) {
      return false;
    }
  }
  return true;
}

// 1x2, repeating: the line colour over a clear texel, alpha 0.
struct RowTexture {
  std::shared_ptr<TGLImageFrame> frame;
  unsigned char color[4] = {0, 0, 0, 0};
};

unsigned BindRowTexture(const unsigned char* color) {
  static RowTexture texture;
  const bool fresh = !texture.frame || texture.frame->seq != GraphicsSeq();
  if (fresh) {
    // The stale texture goes first, so its name cannot be handed out again
    // and then deleted. Made in the drawing context; the names are shared,
    // so the frame is deleted like any other.
    texture.frame.reset();
    GLuint name = 0;
    glGenTextures(1, &name);
    GLForgetTexture(name);
    auto frame = std::make_shared<TGLImageFrame>();
    frame->name = name;
    frame->seq = GraphicsSeq();
    texture.frame = frame;
  }
  GLBindTexture(texture.frame->name);
  if (fresh) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  if (fresh || std::memcmp(texture.color, color, 4) != 0) {
    std::memcpy(texture.color, color, 4);
    const unsigned char texels[8] = {color[0], color[1], color[2], color[3], 0, 0, 0, 0};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  }
  return texture.frame->name;
}

// Texel row 0 on the run's first row, row 1 on the next, and so on, for
// any part of the run's rows.
void RunQuad(const RowRun& run, int left, int top, int right, int bottom) {
  const float x0 = static_cast<float>(left), x1 = static_cast<float>(right);
  const float y0 = static_cast<float>(top), y1 = static_cast<float>(bottom);
  const float v0 = static_cast<float>(top - run.top) * 0.5f;
  const float v1 = static_cast<float>(bottom - run.top) * 0.5f;
  glTexCoord2f(0.5f, v0);
  glVertex2f(x0, y0);
  glTexCoord2f(0.5f, v0);
  glVertex2f(x1, y0);
  glTexCoord2f(0.5f, v1);
  glVertex2f(x1, y1);
  glTexCoord2f(0.5f, v1);
  glVertex2f(x0, y1);
}

}  // namespace

const TGLRowRun* GLSurfaceRowRun() {
  return Surface().known ? &Surface().run : nullptr;
}

void GLSetSurfaceRowRun(const TGLRowRun* run) {
  Surface().known = run != nullptr;
  if (run) Surface().run = *run;
}

bool GLDrawRowRun(const std::vector<float>& lines, const std::vector<float>& points, int blend,
                  const unsigned char* color) {
  RowRun run;
  if (!FindRun(lines, points, run)) return false;
  const unsigned char alpha = color[3];
  // Under the mask blend lines below half alpha fail the alpha test.
  if (blend == BLEND_MASK && alpha < 128) return true;
  // Alpha 0 is what tells the clear rows apart.
  if (alpha == 0) return false;
  std::memcpy(run.color, color, 4);
  // Under a viewport smaller than the surface the run is cut short, and
  // the surface cannot be said to carry it.
  const bool whole_surface = glIsEnabled(GL_SCISSOR_TEST) == GL_FALSE;
  const TGLRowRun* carried = GLSurfaceRowRun();
  const bool only_drawn_area = whole_surface && carried && *carried == run;
  BindRowTexture(color);
  GLEnableTexturing();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);
  const int right = run.right + 1, bottom = run.top + 2 * run.rows - 1;
  glBegin(GL_QUADS);
  if (only_drawn_area) {
    GLForEachDrawnRect(GLDrawnSince::kRun, run.left, run.top, right, bottom,
                       [&run](int x0, int y0, int x1, int y1) { RunQuad(run, x0, y0, x1, y1); });
  } else {
    RunQuad(run, run.left, run.top, right, bottom);
  }
  glEnd();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  if (blend == BLEND_MASK) {
    glAlphaFunc(GL_GEQUAL, 0.5f);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  if (!only_drawn_area) GLDrawnAreaRect(run.left, run.top, right, bottom);
  GLSetSurfaceRowRun(whole_surface ? &run : nullptr);
  GLDrawnAreaClear(GLDrawnSince::kRun);
  return true;
}
