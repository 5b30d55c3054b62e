// Ways to draw the scan-line overlay (every other row of a 640x480 surface in
// one colour) and a small alpha-tested banner after it, each over an opaque
// 1:1 picture, straight on OpenGL. The software rasterizer shades in its own
// threads, so every frame ends in glFinish and the figures are wall time and
// the process's CPU time per frame, the best of 5 rounds taken in turns,
// against the picture alone. The overlays are checked to give the same
// pixels.
//
//   bench_scanline_overlay [--frames N] [--swap] [--bgra] [--only TEXT]
//
// Runs offscreen (SDL_VIDEODRIVER=offscreen) or in a window (--swap presents
// each frame, for the real present path under Xvfb). --bgra sends textures
// in BGRA order; --only runs the cases whose names contain TEXT, besides the
// picture alone (for perf record). Default 100 frames a round.
//
// On llvmpipe thin primitives are the dearest: it shades whole 4x4 blocks,
// so 240 one-pixel rows shade twice the surface, and every primitive costs
// binning into each tile it crosses. One pass over the whole area wins, and
// of those a nearest REPLACE lookup of a two-texel texture with the alpha
// test is the cheapest; the polygon stipple is a texture fetch and discard
// too, with more around it. The engine draws the scan lines that way.

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/textured_quad.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kBannerW = 371, kBannerH = 31;

double Seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double CpuSeconds() {
  return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double Now() {
  return Seconds(CLOCK_MONOTONIC);
}

// With --bgra textures are sent in BGRA order, which the driver may keep as
// its own pixel order.
bool bgra_textures = false;

GLuint MakeTexture(int w, int h, std::vector<unsigned char> rgba, GLint wrap) {
  if (bgra_textures)
    for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, bgra_textures ? GL_BGRA : GL_RGBA,
               GL_UNSIGNED_BYTE, rgba.data());
  return texture;
}

struct Scene {
  GLuint picture = 0;     // 1024x512, the 640x480 part drawn
  GLuint banner = 0;      // 512x32, the 371x31 part drawn
  GLuint rows = 0;        // 1x2: scan-line row, clear row
  GLuint colour_row = 0;  // 1024x1 of the scan-line colour
  GLuint white_rows = 0;  // 1x2: opaque white, clear
  GLuint rows_tile = 0;   // the same rows, 64x64
  GLuint rows_full = 0;   // the same rows, 1024x512
};

Scene MakeScene() {
  Scene s;
  std::vector<unsigned char> px(1024 * 512 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    const size_t p = i / 4;
    px[i] = static_cast<unsigned char>(p * 7);
    px[i + 1] = static_cast<unsigned char>(p / 1024);
    px[i + 2] = static_cast<unsigned char>(p * 13 / 7);
    px[i + 3] = 255;
  }
  s.picture = MakeTexture(1024, 512, px, GL_CLAMP_TO_EDGE);
  std::vector<unsigned char> banner(512 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 512; ++x) {
      unsigned char* p = &banner[(y * 512 + x) * 4];
      p[0] = p[1] = p[2] = 200;
      p[3] = ((x / 5 + y / 4) % 3 == 0) ? 0 : 255;  // letters with gaps
    }
  s.banner = MakeTexture(512, 32, banner, GL_CLAMP_TO_EDGE);
  // Texture row 0 is the bottom window row, 479 counted from the top: a scan
  // line, the clear row above it.
  const std::vector<unsigned char> rows = {5, 5, 5, 255, 0, 0, 0, 0};
  s.rows = MakeTexture(1, 2, rows, GL_REPEAT);
  std::vector<unsigned char> colour_row(1024 * 4);
  for (size_t i = 0; i < colour_row.size(); i += 4) std::memcpy(&colour_row[i], rows.data(), 4);
  s.colour_row = MakeTexture(1024, 1, colour_row, GL_CLAMP_TO_EDGE);
  s.white_rows = MakeTexture(1, 2, {255, 255, 255, 255, 0, 0, 0, 0}, GL_REPEAT);
  std::vector<unsigned char> tile(64 * 64 * 4);
  for (int y = 0; y < 64; y += 2)
    for (int x = 0; x < 64; ++x) std::memcpy(&tile[(y * 64 + x) * 4], rows.data(), 4);
  s.rows_tile = MakeTexture(64, 64, tile, GL_REPEAT);
  std::vector<unsigned char> full(1024 * 512 * 4);
  for (int y = 0; y < 512; y += 2)
    for (int x = 0; x < 1024; ++x) std::memcpy(&full[(y * 1024 + x) * 4], rows.data(), 4);
  s.rows_full = MakeTexture(1024, 512, full, GL_CLAMP_TO_EDGE);
  return s;
}

// The opaque 1:1 picture under everything (the backdrop layer).
void DrawPicture(const Scene& s) {
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, s.picture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // y-down projection: texture rows run bottom-up.
  TexturedQuad(0, kHeight, kWidth, 0, kWidth / 1024.0f, kHeight / 512.0f);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDisable(GL_TEXTURE_2D);
}

void ScanColour() {
  glColor4ub(5, 5, 5, 255);
}

void Stippled(const Scene&) {
  ScanColour();
  GLubyte pattern[32 * 4];
  // Window row 479 - 1 = 478 from the bottom is even: rows 0, 2, ... of the
  // stipple are the scan lines.
  for (int row = 0; row < 32; ++row) std::memset(pattern + row * 4, (row & 1) ? 0 : 0xFF, 4);
  glEnable(GL_POLYGON_STIPPLE);
  glPolygonStipple(pattern);
  glBegin(GL_QUADS);
  glVertex2f(0, 1);
  glVertex2f(kWidth, 1);
  glVertex2f(kWidth, kHeight);
  glVertex2f(0, kHeight);
  glEnd();
  glDisable(GL_POLYGON_STIPPLE);
}

void Lines(const Scene&) {
  ScanColour();
  glBegin(GL_LINES);
  for (int y = 1; y < kHeight; y += 2) {
    glVertex2f(0.5f, y + 0.5f);
    glVertex2f(kWidth - 0.5f, y + 0.5f);
  }
  glEnd();
  glBegin(GL_POINTS);
  for (int y = 1; y < kHeight; y += 2) glVertex2f(kWidth - 0.5f, y + 0.5f);
  glEnd();
}

void Quads(const Scene&) {
  ScanColour();
  glBegin(GL_QUADS);
  for (int y = 1; y < kHeight; y += 2) {
    const float top = static_cast<float>(y), bottom = top + 1;
    glVertex2f(0, top);
    glVertex2f(kWidth, top);
    glVertex2f(kWidth, bottom);
    glVertex2f(0, bottom);
  }
  glEnd();
}

// The same rows as 1:1 copies of a one-row texture of the colour, which the
// rasterizer may take for plain blits.
void TexturedRows(const Scene& s) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, s.colour_row);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const float u1 = kWidth / 1024.0f;
  glBegin(GL_QUADS);
  for (int y = 1; y < kHeight; y += 2) {
    const float top = static_cast<float>(y), bottom = top + 1;
    glTexCoord2f(0, 0);
    glVertex2f(0, top);
    glTexCoord2f(u1, 0);
    glVertex2f(kWidth, top);
    glTexCoord2f(u1, 1);
    glVertex2f(kWidth, bottom);
    glTexCoord2f(0, 1);
    glVertex2f(0, bottom);
  }
  glEnd();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDisable(GL_TEXTURE_2D);
}

void ScissoredClears(const Scene&) {
  glClearColor(5 / 255.0f, 5 / 255.0f, 5 / 255.0f, 1);
  glEnable(GL_SCISSOR_TEST);
  for (int y = 1; y < kHeight; y += 2) {
    glScissor(0, kHeight - 1 - y, kWidth, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
}

void RowTexture(const Scene& s, GLint env) {
  glColor4ub(255, 255, 255, 255);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GEQUAL, 0.5f);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, s.rows);
  TexturedQuad(0, kHeight, kWidth, 0, 1, kHeight / 2.0f);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// The same texture laid over with premultiplied blending: the clear rows add
// nothing and keep the pixel, the scan-line rows replace it.
void RowTextureBlended(GLuint texture, float u1, float v1, GLint env = GL_REPLACE) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env);
  TexturedQuad(0, kHeight, kWidth, 0, u1, v1);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
}

// The title banner as the game draws it: alpha test, modulated by white.
void BannerMasked(const Scene& s) {
  glColor4ub(255, 255, 255, 255);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GEQUAL, 0.5f);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, s.banner);
  const float x = 135, y = 145;
  TexturedQuad(x, y, x + kBannerW, y + kBannerH, kBannerW / 512.0f, kBannerH / 32.0f);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
}

// As the game loads it: linear filtering, half a pixel off the grid.
void BannerFiltered(const Scene& s) {
  glBindTexture(GL_TEXTURE_2D, s.banner);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glColor4ub(255, 255, 255, 255);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GEQUAL, 0.5f);
  glEnable(GL_TEXTURE_2D);
  const float x = 134.5f, y = 144.5f;
  TexturedQuad(x, y, x + kBannerW, y + kBannerH, kBannerW / 512.0f, kBannerH / 32.0f);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_ALPHA_TEST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The same quad without the alpha test: what the draw itself costs.
void BannerSolid(const Scene& s) {
  glColor4ub(255, 255, 255, 255);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, s.banner);
  const float x = 135, y = 145;
  TexturedQuad(x, y, x + kBannerW, y + kBannerH, kBannerW / 512.0f, kBannerH / 32.0f);
  glDisable(GL_TEXTURE_2D);
}

struct Case {
  const char* name;
  std::function<void(const Scene&)> draw;
};

}  // namespace

int main(int argc, char** argv) {
  long frames = 100;
  bool swap = false;
  std::string only;  // run the cases whose names contain this
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = std::atol(argv[++i]);
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--bgra") {
      bgra_textures = true;
    } else if (arg == "--swap") {
      swap = true;
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--swap] [--bgra] [--only TEXT]\n", argv[0]);
      return 2;
    }
  }
  if (frames <= 0 || SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("scanline overlay", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kWidth, kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kWidth, kHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const Scene scene = MakeScene();

  auto with_banner = [&](void (*overlay)(const Scene&), void (*banner)(const Scene&)) {
    return [overlay, banner](const Scene& s) {
      if (overlay) overlay(s);
      banner(s);
    };
  };
  const std::vector<Case> cases = {
      {"picture only", [](const Scene&) {}},
      {"full-screen solid quad",
       [](const Scene&) {
         ScanColour();
         glRecti(0, 0, kWidth, kHeight);
       }},
      {"half-screen solid quad",
       [](const Scene&) {
         ScanColour();
         glRecti(0, 0, kWidth, kHeight / 2);
       }},
      {"stippled rectangle", Stippled},
      {"GL_LINES + GL_POINTS", Lines},
      {"240 quads, one glBegin", Quads},
      {"240 textured 1:1 quads", TexturedRows},
      {"scissored clear per row", ScissoredClears},
      {"alpha-tested rows x white", [](const Scene& s) { RowTexture(s, GL_MODULATE); }},
      {"alpha-tested rows, replace", [](const Scene& s) { RowTexture(s, GL_REPLACE); }},
      {"premultiplied rows 1x2",
       [](const Scene& s) { RowTextureBlended(s.rows, 1, kHeight / 2.0f); }},
      {"premultiplied white x colour",
       [](const Scene& s) {
         ScanColour();
         RowTextureBlended(s.white_rows, 1, kHeight / 2.0f, GL_MODULATE);
       }},
      {"premultiplied rows 64x64",
       [](const Scene& s) { RowTextureBlended(s.rows_tile, kWidth / 64.0f, kHeight / 64.0f); }},
      {"premultiplied rows 1024x512",
       [](const Scene& s) { RowTextureBlended(s.rows_full, kWidth / 1024.0f, kHeight / 512.0f); }},
      {"banner, alpha test", with_banner(nullptr, BannerMasked)},
      {"banner, no alpha test", with_banner(nullptr, BannerSolid)},
      {"banner, filtered, off-grid", with_banner(nullptr, BannerFiltered)},
      {"stippled + banner", with_banner(Stippled, BannerMasked)},
      {"quads + banner", with_banner(Quads, BannerMasked)},
  };

  // The overlays must agree on the picture with the stippled rectangle.
  std::vector<unsigned char> stippled(kWidth * kHeight * 4), pixels(stippled.size());
  DrawPicture(scene);
  Stippled(scene);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, stippled.data());
  // Rounds take turns through the cases so that a busy spell of the machine
  // spreads over all of them; the best round of each case is printed.
  const int rounds = 5;
  std::vector<double> best_wall(cases.size(), 1e9), best_cpu(cases.size(), 1e9);
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      if (i > 0 && std::string(c.name).find(only) == std::string::npos) continue;
      for (int warm = 0; warm < 5; ++warm) {
        DrawPicture(scene);
        c.draw(scene);
        glFinish();
      }
      const double wall0 = Now(), cpu0 = CpuSeconds();
      for (long f = 0; f < frames; ++f) {
        DrawPicture(scene);
        c.draw(scene);
        if (swap) SDL_GL_SwapWindow(window);
        glFinish();
      }
      const double n = static_cast<double>(frames);
      best_wall[i] = std::min(best_wall[i], (Now() - wall0) * 1000.0 / n);
      best_cpu[i] = std::min(best_cpu[i], (CpuSeconds() - cpu0) * 1000.0 / n);
    }
  }
  std::printf("%-28s %11s %11s %11s\n", "over the picture", "wall ms/fr", "cpu ms/fr", "cpu added");
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    if (best_cpu[i] == 1e9) continue;
    std::printf("%-28s %11.3f %11.3f %11.3f", c.name, best_wall[i], best_cpu[i],
                best_cpu[i] - best_cpu[0]);
    const std::string name = c.name;
    if (name.find("banner") == std::string::npos && name.find("solid") == std::string::npos &&
        i > 0) {
      DrawPicture(scene);
      c.draw(scene);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      if (pixels != stippled) std::printf("  (pixels differ)");
    }
    std::printf("\n");
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
