// Cost of the pixel-exact overlap test as the play field uses it: the ship
// (scaled 0.9 x 0.7) against a large asteroid, both turned, with the real art.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_art.h"
#include "gfx/image.h"
#include "gfx/overlap.h"
#include "gfx/pixmap.h"
#include "gfx/pixmap_loader.h"

namespace {

struct Scene {
  std::shared_ptr<TImage> ship = LoadArt("ship.png", true);
  std::shared_ptr<TImage> asteroid = LoadArt("asteroid.png", true);
  int near_miss_x = 0;  // asteroid x where the boxes overlap but no pixel does

  Scene() {
    for (int x = 330; x < 400; ++x) {
      if (!Test(x, 200, 37.0f, 123)) {
        near_miss_x = x;
        break;
      }
    }
  }

  int Test(int ax, int ay, float ship_rotation, int asteroid_rotation) const {
    return ImagesOverlap(ship, 300, 200, 0, ship_rotation, 0.9f, 0.7f, asteroid, ax, ay, 0,
                         static_cast<float>(asteroid_rotation), 1.0f, 1.0f);
  }
};

const Scene& TheScene() {
  static const Scene scene;
  return scene;
}

void BM_ShipAsteroidOverlapping(benchmark::State& state) {
  const Scene& scene = TheScene();
  int rotation = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.Test(320, 210, 37.0f, rotation));
    rotation = (rotation + 1) % 360;
  }
}
BENCHMARK(BM_ShipAsteroidOverlapping)->Unit(benchmark::kMicrosecond);

void BM_ShipAsteroidNearMiss(benchmark::State& state) {
  const Scene& scene = TheScene();
  int hits = 0;
  for (auto _ : state) hits += scene.Test(scene.near_miss_x, 200, 37.0f, 123);
  state.counters["hits"] = hits;
  state.SetLabel("asteroid x " + std::to_string(scene.near_miss_x));
}
BENCHMARK(BM_ShipAsteroidNearMiss)->Unit(benchmark::kMicrosecond);

void BM_ShipAsteroidFarApart(benchmark::State& state) {
  const Scene& scene = TheScene();
  for (auto _ : state) benchmark::DoNotOptimize(scene.Test(500, 400, 37.0f, 123));
}
BENCHMARK(BM_ShipAsteroidFarApart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
