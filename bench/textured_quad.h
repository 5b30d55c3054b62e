#pragma once
// One textured quad in immediate mode, texture (0, 0)-(u1, v1) over
// (x0, y0)-(x1, y1): what the plain-GL benchmarks draw their pictures with.

#include <SDL_opengl.h>

inline void TexturedQuad(float x0, float y0, float x1, float y1, float u1, float v1) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(x0, y0);
  glTexCoord2f(u1, 0);
  glVertex2f(x1, y0);
  glTexCoord2f(u1, v1);
  glVertex2f(x1, y1);
  glTexCoord2f(0, v1);
  glVertex2f(x0, y1);
  glEnd();
}
