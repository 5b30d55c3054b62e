#pragma once
// Everything the GL 2D driver holds about the frame, in one place: the state
// the next draw is recorded with, the lines and points held back, the frame
// recorded so far, GL's own state (the painter's cache) and the cells of the
// frame the surface holds.

#include <vector>

#include "gfx/gl/gl_frame.h"
#include "gfx/gl/gl_frame_painter.h"

struct TGLRecordState {
  int blend = 0;
  unsigned char color[4] = {0, 0, 0, 0};
  unsigned char clear[4] = {0, 0, 0, 255};
  float line_width = 1.0f;
  float ix = 0, iy = 0, jx = 0, jy = 0;
  TGLRect scissor;
  bool whole_viewport = true;  // scissor follows the surface
};

// Lines and points drawn without blending in one colour are held back and
// recorded together, lines first: their pixels do not depend on the order,
// and runs of draws in one state are sent to GL as one batch.
struct TGLHeldPrimitives {
  std::vector<float> lines, points;  // x, y pairs, pixel centres
};

struct TGLFrameState {
  TGLRecordState record;
  TGLHeldPrimitives held;
  TGLFrame frame;
  TGLPainter painter;
  // The cells of the frame last painted onto the surface, and of this one.
  TGLCellMap painted, next;
  // Why the next frame repaints everything; null when the cells may decide.
  const char* whole_reason = "first frame";
};

// The state of the GL 2D driver; null before it exists and after it is gone
// (textures released at exit still ask).
TGLFrameState* GLFrameState();
