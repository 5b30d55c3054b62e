#pragma once
// Presenting a fixed-size drawing surface on a drawable of another size: the
// surface is drawn into a framebuffer object and scaled onto the drawable,
// aspect kept, with black bars, at every present.

#include <string>

#include "gfx/gl/gl_graphics_driver.h"

// With rec's context current: makes rec.fbo and leaves it bound for drawing.
bool CreatePresentTarget(TGLContextRecord& rec, std::string& error);
// With rec's context current.
void DestroyPresentTarget(TGLContextRecord& rec);
// Scales the surface onto the window, swaps, and restores every GL state
// the drawing relies on.
void PresentScaled(TGLContextRecord& rec);
