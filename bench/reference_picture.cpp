// The yardstick for the game's frame figures: the least a program on SDL2 and
// OpenGL can do for a frame, one opaque 640x480 picture, presented and paced
// the way the game does it, with the same --stats line at the end.
//
//   bench_reference_picture [--fullscreen [--smooth]] [--frames N]
//
// In a window the picture is drawn 1:1. Full screen, the window covers the
// display and the picture is scaled onto it like the game's surface: by the
// largest whole factor that fits, centred, nearest sampling; with --smooth
// filling the height with the aspect kept, linear sampling. Default 600 frames.

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/textured_quad.h"
#include "gfx/pixmap.h"
#include "gfx/pixmap_loader.h"
#include "platform/clock.h"
#include "platform/frame_stats.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Options {
  bool fullscreen = false;
  bool smooth = false;
  long frames = 600;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--smooth") {
      o.smooth = true;
    } else if (arg == "--frames" && i + 1 < argc) {
      o.frames = std::atol(argv[++i]);
    } else {
      return false;
    }
  }
  return o.frames > 0;
}

// The game's background picture in power-of-two storage, as the engine keeps
// its textures.
GLuint UploadPicture(bool smooth) {
  const std::string path = std::string(QK_SOURCE_DIR) + "/assets/images/background.png";
  auto picture = ReadPixmap(path);
  if (!picture) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
  }
  auto rgba = picture->Convert(PIX_RGBA8888);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rgba->width, rgba->height, GL_RGBA, GL_UNSIGNED_BYTE,
                  rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  return texture;
}

struct Placement {
  int x = 0, y = 0, w = kWidth, h = kHeight;
};

Placement Place(int drawable_w, int drawable_h, bool smooth) {
  Placement p;
  if (smooth) {
    const float scale =
        std::min(static_cast<float>(drawable_w) / kWidth, static_cast<float>(drawable_h) / kHeight);
    p.w = static_cast<int>(kWidth * scale);
    p.h = static_cast<int>(kHeight * scale);
  } else {
    const int scale = std::max(1, std::min(drawable_w / kWidth, drawable_h / kHeight));
    p.w = kWidth * scale;
    p.h = kHeight * scale;
  }
  p.x = (drawable_w - p.w) / 2;
  p.y = (drawable_h - p.h) / 2;
  return p;
}

void DrawFrame(const Placement& p, int drawable_w, int drawable_h, bool bars) {
  glViewport(0, 0, drawable_w, drawable_h);
  // Bars only where the picture leaves some, as the game's presentation.
  if (bars) glClear(GL_COLOR_BUFFER_BIT);
  const float u1 = static_cast<float>(kWidth) / 1024, v1 = static_cast<float>(kHeight) / 512;
  const float x0 = static_cast<float>(p.x), y0 = static_cast<float>(p.y);
  const float x1 = x0 + static_cast<float>(p.w), y1 = y0 + static_cast<float>(p.h);
  TexturedQuad(x0, y0, x1, y1, u1, v1);
}

// Software pacing at 60 Hz as the engine's Flip does it: 16 or 17 ms a frame
// so that 60 frames take exactly a second, catching up with the clock when
// late rather than bunching frames.
struct Pacer {
  int32_t next = TickCount();
  int acc = 0;

  void Wait() {
    next = static_cast<int32_t>(static_cast<uint32_t>(next) + 16);
    acc += 1000 - 16 * 60;
    if (acc >= 60) {
      acc -= 60;
      next = static_cast<int32_t>(static_cast<uint32_t>(next) + 1);
    }
    const int32_t wait =
        static_cast<int32_t>(static_cast<uint32_t>(next) - static_cast<uint32_t>(TickCount()));
    if (wait > 0) {
      SleepMilliseconds(wait);
    } else {
      next = TickCount();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: bench_reference_picture [--fullscreen [--smooth]] [--frames N]\n");
    return 2;
  }
  StartFrameStats();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Rect place{32, 32, kWidth, kHeight};
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (o.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    if (SDL_GetDisplayBounds(0, &place) != 0) place = {0, 0, kWidth, kHeight};
  }
  SDL_Window* window =
      SDL_CreateWindow("reference picture", place.x, place.y, place.w, place.h, flags);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);

  const GLuint texture = UploadPicture(o.smooth);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);

  Pacer pacer;
  for (long frame = 0; frame < o.frames; ++frame) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
      if (event.type == SDL_QUIT) frame = o.frames;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    const Placement p = Place(w, h, o.smooth);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, h, 0, -1, 1);
    DrawFrame(p, w, h, p.w != w || p.h != h);
    pacer.Wait();
    SDL_GL_SwapWindow(window);
    glFlush();
    NoteFramePresented();
  }
  std::printf("%s\n", CurrentFrameStatsLine().c_str());
  glDeleteTextures(1, &texture);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
