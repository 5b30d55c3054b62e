// What the overlays of a flat menu frame cost through the engine: the
// backdrop alone, then with the scan lines, the title banner, or both,
// as the game draws them. Each frame ends in a pixel read, which waits for
// the software rasterizer's threads; the figures are wall time and the
// process's CPU time per frame, the best of several rounds taken in turns.
//
//   bench_menu_overlays [--frames N]        (SDL_VIDEODRIVER=offscreen)

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/game_pictures.h"
#include "game/shell/assets.h"
#include "game/shell/backdrop.h"
#include "game/shell/globals.h"
#include "game/shell/star.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "platform/embedded_resources.h"
#include "platform/random.h"

namespace {

double Seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Case {
  const char* name;
  bool scan_lines, title;
};

void DrawFrame(const Case& c) {
  draw_backdrop(0);
  if (c.scan_lines) draw_scanlines(5);
  if (c.title) draw_title();
  GrabPixmap(0, 0, 1, 1);
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 100;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = std::atol(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--frames N]\n", argv[0]);
      return 2;
    }
  }
  if (frames <= 0 || !OpenGraphics(640, 480, 0, 0, GFX_BACKBUFFER)) {
    std::fprintf(stderr, "no surface: %s\n", GraphicsError().c_str());
    return 1;
  }
  LoadGamePictures();
  glasses_mode = 0;
  apply_glasses(stereo, 1);
  GameState = kStateMenu;

  const std::vector<Case> cases = {
      {"backdrop", false, false},
      {"+ scan lines", true, false},
      {"+ title banner", false, true},
      {"+ scan lines + title", true, true},
  };
  const int rounds = 5;
  std::vector<double> wall(cases.size(), 1e9), cpu(cases.size(), 1e9);
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < cases.size(); ++i) {
      for (int warm = 0; warm < 5; ++warm) DrawFrame(cases[i]);
      const double wall0 = Seconds(CLOCK_MONOTONIC), cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
      for (long f = 0; f < frames; ++f) DrawFrame(cases[i]);
      const double n = static_cast<double>(frames);
      wall[i] = std::min(wall[i], (Seconds(CLOCK_MONOTONIC) - wall0) * 1000.0 / n);
      cpu[i] = std::min(cpu[i], (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000.0 / n);
    }
  }
  std::printf("%-24s %11s %11s %11s\n", "menu frame", "wall ms/fr", "cpu ms/fr", "cpu added");
  for (size_t i = 0; i < cases.size(); ++i)
    std::printf("%-24s %11.3f %11.3f %11.3f\n", cases[i].name, wall[i], cpu[i], cpu[i] - cpu[0]);
  CloseGraphics(PrimaryGraphics());
  return 0;
}
