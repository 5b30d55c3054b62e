#pragma once
// Presenting a fixed-size drawing surface on a drawable of another size: the
// surface is drawn into a framebuffer object and scaled onto the drawable,
// aspect kept, with black bars, at every present.

#include <memory>
#include <string>
#include <vector>

#include "gfx/gl/gl_graphics_driver.h"

// With rec's context current: makes rec.fbo and leaves it bound for drawing.
bool CreatePresentTarget(TGLContextRecord& rec, std::string& error);
// With rec's context current: nearest sampling at a whole scale, linear
// otherwise.
void SetPresentFilter(TGLContextRecord& rec);
// With rec's context current.
void DestroyPresentTarget(TGLContextRecord& rec);
// Scales the surface onto the window and presents it, and restores every GL
// state the drawing relies on. With `damage`, only those rectangles of the
// surface are scaled and presented, by rec.present. With `capture`, the
// picture handed to the window system is read back into it first.
void PresentScaled(TGLContextRecord& rec, std::shared_ptr<TPixmap>* capture = nullptr,
                   const std::vector<TGLRect>* damage = nullptr);
// With rec's context current and the window's own framebuffer bound: its
// back buffer at the drawable's size (RGBA, top row first).
std::shared_ptr<TPixmap> ReadDrawable(const TGLContextRecord& rec);
