#pragma once
// Sends recorded draws (gl_frame.h) to GL, in order, each scissored to the
// part of the surface being painted. GL state is sent only when it changes,
// and runs of draws that share their state go in one batch.

#include <cstddef>
#include <memory>

#include "gfx/gl/gl_frame.h"

class TGLImageFrame;

class TGLPainter {
 public:
  // GL's state is unknown from now on (a context made or reset).
  void Forget();
  // Draws frame.draws[from...] that touch `clip`, scissored to it.
  void Paint(const TGLFrame& frame, std::size_t from, const TGLRect& clip, const TGLRect& surface);

  // For texture work outside the painting: bind only on change, and forget a
  // deleted texture's name, which may come back for a new one.
  void BindTexture(unsigned name);
  void ForgetTexture(unsigned name);

 private:
  void Draw(const TGLFrame& frame, const TGLDraw& draw, const TGLRect& scissor);
  bool Continues(const TGLDraw& draw, const TGLRect& scissor) const;
  void Begin(unsigned mode);
  void End();
  void SetBlend(int mode);
  void SetColor(const unsigned char* color);
  void SetLineWidth(float width);
  void SetScissor(const TGLRect& scissor);
  void SetTexturing(bool on);
  void DrawAlone(const TGLDraw& draw, const TGLVertex* vertices);
  void DrawRowRun(const TGLFrame& frame, const TGLDraw& draw);
  void DrawPixels(const TGLFrame& frame, const TGLDraw& draw);

  static constexpr unsigned kUnknown = ~0u;
  int blend_ = 0;  // 0: unknown
  unsigned char color_[4] = {0, 0, 0, 0};
  bool color_known_ = false;
  float line_width_ = -1.0f;
  unsigned bound_ = kUnknown;
  int texturing_ = -1;  // -1 unknown
  int scissoring_ = -1;
  TGLRect scissor_;
  TGLRect surface_;
  unsigned open_ = kUnknown;  // primitive of the open batch
  const TGLDraw* batch_ = nullptr;
  TGLRect batch_scissor_;
  // The scan-line texture: the line colour over a clear texel.
  std::shared_ptr<TGLImageFrame> rows_;
  unsigned char rows_color_[4] = {0, 0, 0, 0};
};
