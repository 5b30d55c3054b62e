// Cost of one backdrop (background, 75 stars, moon, planet) flat and in
// stereo, and of measuring and drawing the HUD's texts, on the offscreen
// surface. Run with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/game_pictures.h"
#include "game/shell/assets.h"
#include "game/shell/backdrop.h"
#include "game/shell/globals.h"
#include "game/shell/star.h"
#include "game/stereo/korveldraw.h"
#include "gfx/draw2d.h"
#include "gfx/font.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "platform/embedded_resources.h"
#include "platform/random.h"

namespace {

const char* const kTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool Setup() {
  static const bool ready = [] {
    if (!OpenGraphics(640, 480, 0, 0, GFX_BACKBUFFER)) return false;
    const bool loaded = LoadGamePictures();
    apply_glasses(stereo, 1);
    return loaded;
  }();
  return ready;
}

void Backdrop(benchmark::State& state) {
  if (!Setup()) {
    state.SkipWithError("no surface or no pictures");
    return;
  }
  glasses_mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    draw_backdrop(0);
    draw_scanlines(5);
    Flip(0);
  }
  glasses_mode = 0;
}
BENCHMARK(Backdrop)->Arg(0)->Arg(1)->ArgName("glasses")->Unit(benchmark::kMillisecond);

void MeasureHudTexts(benchmark::State& state) {
  if (!Setup()) {
    state.SkipWithError("no surface");
    return;
  }
  SetDrawFont(game_pictures.game_font);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MeasureTextWidth("Best 1234567"));
    benchmark::DoNotOptimize(MeasureTextWidth("Level 10"));
  }
}
BENCHMARK(MeasureHudTexts);

void DrawHudTexts(benchmark::State& state) {
  if (!Setup()) {
    state.SkipWithError("no surface");
    return;
  }
  SetDrawFont(game_pictures.game_font);
  const bool texts = state.range(0) != 0;
  for (auto _ : state) {
    Cls();
    if (texts) {
      DrawString("Score 123450", 4, 0);
      DrawString("Best 1234567", 260, 0);
      DrawString("Level 10", 560, 0);
    }
    Flip(0);
  }
}
// texts:0 is the bare frame (clear and present) to subtract.
BENCHMARK(DrawHudTexts)->Arg(0)->Arg(1)->ArgName("texts")->Unit(benchmark::kMillisecond);

// A fresh font each time: every glyph is rendered and made into an image.
void FirstUseOfAFont(benchmark::State& state) {
  if (!std::filesystem::exists(kTrueType)) {
    state.SkipWithError("no TrueType font on this machine");
    return;
  }
  for (auto _ : state) {
    auto font = LoadImageFont(kTrueType, 28, FONT_SMOOTH);
    for (int c = 32; c < 127; ++c) benchmark::DoNotOptimize(font->LoadGlyph(font->CharToGlyph(c)));
  }
}
BENCHMARK(FirstUseOfAFont)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
