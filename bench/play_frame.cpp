// One playing frame with a crowded field: ten large asteroids split all the
// way down (60 small ones), 11 shots in flight, 60 fragments and the saucer
// with its shot. Drawn through the real GL back end (headless when
// SDL_VIDEODRIVER=offscreen); sounds are absent, which the cues allow.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_art.h"
#include "game/playfield/astro.h"
#include "game/playfield/particle.h"
#include "game/playfield/play.h"
#include "game/playfield/player.h"
#include "game/playfield/shot.h"
#include "game/playfield/ufo.h"
#include "game/shell/assets.h"
#include "game/shell/globals.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/pixmap.h"
#include "gfx/pixmap_loader.h"
#include "platform/random.h"

namespace {

void Setup() {
  static const bool ready = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!OpenGraphics(640, 480, 0, 0, 0)) {
      std::fprintf(stderr, "no graphics\n");
      std::exit(1);
    }
    img_ship = LoadArt("ship.png", true);
    img_fire = LoadArt("fire.png", true);
    img_asteroid = LoadArt("asteroid.png", true);
    img_frag = LoadArt("frag.png", true);
    img_ufo = LoadArt("ufo.png", false);
    return true;
  }();
  (void)ready;
}

// The same field every time, laid out so that nothing collides: the frame
// then does the full work of a busy screen without changing it much.
void BuildField() {
  clear_playfield();
  SeedRandom(1234);
  GameState = kStatePlaying;
  player = player_tag{};
  player_tag::reset(0);
  player.level = 3;
  player.cloak_ctr = 150;  // immune, but still tested against every asteroid
  player.thrust_on = 1;
  wave_size = 3;
  ufo_timer = 1000000;
  for (int i = 0; i < 60; ++i) {
    auto a = std::make_shared<astro_tag>();
    a->x = 40.0f + (i % 10) * 62.0f;
    a->y = 30.0f + (i / 10) * 80.0f;
    if (a->y > 180.0f) a->y += 60.0f;  // keep the ship's row free
    a->scale = 0.4f;
    a->speed = 1.5f;
    a->angle = 37.0f * i;
    a->rotation = 7 * i;
    astro_list.AddLast(a);
  }
  for (int i = 0; i < 11; ++i) shot_tag::create_new(320.0f, 220.0f, 90.0f + 2.0f * i);
  particle_tag::create_new(60, 320.0f, 240.0f);
  ufo.scale = 0.8f;
  ufo.x = 100.0f;
  ufo.y = 200.0f;
  ufo.angle = 90.0f;
  ufo_active = 1;
  ufo.shot_on = 1;
  ufo.shot_x = 600.0f;
  ufo.shot_y = 200.0f;
  ufo.shot_ang = 90;
}

void BM_PlayFrameCrowded(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    state.PauseTiming();
    Flip(0);
    BuildField();
    state.ResumeTiming();
    play_frame();
  }
  state.counters["asteroids"] = astro_list.Count();
  state.counters["fragments"] = particle_list.Count();
  state.counters["shots"] = shot_list.Count();
}
BENCHMARK(BM_PlayFrameCrowded)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
