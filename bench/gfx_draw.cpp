// Cost of the 2D drawing paths on whatever GL the machine has (headless:
// SDL's offscreen driver with Mesa). Prints Google Benchmark figures.
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "gfx/draw2d.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"

namespace {

std::shared_ptr<TPixmap> Noise(int w, int h) {
  auto p = TPixmap::Create(w, h, PIX_RGB888, 4);
  uint32_t s = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 1664525u + 1013904223u;
      p->WritePixel(x, y, (s >> 8) & 3 ? 0xFF000000u | (s >> 8) : 0xFF000000u);
    }
  return p;
}

bool Surface(int scale) {
  static int open_scale = 0;
  if (open_scale == scale) return true;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SetGraphicsWindowScale(scale);
  if (!OpenGraphics(640, 480, 0, 0)) return false;
  open_scale = scale;
  return true;
}

void BM_DrawRectRotated(benchmark::State& state) {
  if (!Surface(1)) return state.SkipWithError("no GL surface");
  SetBlend(BLEND_ALPHA);
  SetAlpha(0.5f);
  float angle = 0;
  for (auto _ : state) {
    SetDrawRotation(angle += 1);
    DrawRect(320, 240, 32, 32);
  }
  glFinish();
}
BENCHMARK(BM_DrawRectRotated);

void BM_DrawImageFrameMasked64(benchmark::State& state) {
  if (!Surface(1)) return state.SkipWithError("no GL surface");
  auto image = LoadImageResource(Noise(64, 64), 11);
  CentreImageHandle(image);
  SetBlend(BLEND_MASK);
  SetAlpha(1);
  float angle = 0;
  for (auto _ : state) {
    SetDrawRotation(angle += 1);
    DrawImageFrame(image, 320, 240, 0);
  }
  glFinish();
}
BENCHMARK(BM_DrawImageFrameMasked64);

// Masking happens at load; this is padding, upload and (optionally) mipmaps.
void BM_BuildTexture640x480(benchmark::State& state) {
  if (!Surface(1)) return state.SkipWithError("no GL surface");
  auto image = LoadImageResource(Noise(640, 480), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    image->Lock(0, 1, 1);  // drops the texture
    benchmark::DoNotOptimize(image->Frame(0));
  }
  glFinish();
}
BENCHMARK(BM_BuildTexture640x480)
    ->Arg(IMAGE_MASKED | IMAGE_FILTERED)
    ->Arg(IMAGE_MASKED | IMAGE_FILTERED | IMAGE_MIPMAPPED)
    ->Unit(benchmark::kMillisecond);

// A frame of 240 scan lines and a present, drawn directly or scaled x2.
void BM_ScanLinesAndPresent(benchmark::State& state) {
  if (!Surface(static_cast<int>(state.range(0)))) return state.SkipWithError("no GL surface");
  for (auto _ : state) {
    Cls();
    SetColor(5, 5, 5);
    SetBlend(BLEND_SOLID);
    for (int y = 1; y < 480; y += 2) DrawLine(0, y, 639, y, 1);
    Flip(0);
  }
}
BENCHMARK(BM_ScanLinesAndPresent)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
