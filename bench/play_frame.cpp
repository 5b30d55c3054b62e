// One playing frame with a crowded field: ten large asteroids split all the
// way down (60 small ones), 11 shots in flight, 60 fragments and the saucer
// with its shot. Drawn through the real GL back end (headless when
// SDL_VIDEODRIVER=offscreen); sounds are absent, which the cues allow.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_art.h"
#include "game/shell/assets.h"
#include "game/shell/game_world.h"
#include "game/shell/globals.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/overlap.h"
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
    game_pictures.img_ship = LoadArt("ship.png", true);
    game_pictures.img_fire = LoadArt("fire.png", true);
    game_pictures.img_asteroid = LoadArt("asteroid.png", true);
    game_pictures.img_frag = LoadArt("frag.png", true);
    game_pictures.img_ufo = LoadArt("ufo.png", false);
    return true;
  }();
  (void)ready;
}

// The same field every time, laid out so that nothing collides: the frame
// then does the full work of a busy screen without changing it much.
void BuildField() {
  clear_field(game_world);
  game_world.shapes = {ShapeOfImage(*game_pictures.img_ship),
                       ShapeOfImage(*game_pictures.img_asteroid),
                       ShapeOfImage(*game_pictures.img_ufo)};
  SeedRandom(1234);
  GameState = kStatePlaying;
  game_world.player = player_tag{};
  reset_ship(game_world);
  game_world.player.level = 3;
  game_world.player.cloak_ctr = 150;  // immune, but still tested against every asteroid
  game_world.player.thrust_on = 1;
  game_world.wave_size = 3;
  game_world.ufo_timer = 1000000;
  for (int i = 0; i < 60; ++i) {
    auto a = std::make_shared<astro_tag>();
    a->x = 40.0f + (i % 10) * 62.0f;
    a->y = 30.0f + (i / 10) * 80.0f;
    if (a->y > 180.0f) a->y += 60.0f;  // keep the ship's row free
    a->scale = 0.4f;
    a->speed = 1.5f;
    a->angle = 37.0f * i;
    a->rotation = 7 * i;
    game_world.astros.AddLast(a);
  }
  for (int i = 0; i < 11; ++i)
    shot_tag::create_new(game_world.shots, 320.0f, 220.0f, 90.0f + 2.0f * i);
  particle_tag::create_new(game_world.particles, 60, 320.0f, 240.0f);
  game_world.ufo.scale = 0.8f;
  game_world.ufo.x = 100.0f;
  game_world.ufo.y = 200.0f;
  game_world.ufo.angle = 90.0f;
  game_world.ufo_active = 1;
  game_world.ufo.shot_on = 1;
  game_world.ufo.shot_x = 600.0f;
  game_world.ufo.shot_y = 200.0f;
  game_world.ufo.shot_ang = 90;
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
  state.counters["asteroids"] = game_world.astros.Count();
  state.counters["fragments"] = game_world.particles.Count();
  state.counters["shots"] = game_world.shots.Count();
}
BENCHMARK(BM_PlayFrameCrowded)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
