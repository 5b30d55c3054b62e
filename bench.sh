#!/usr/bin/env bash
# Sets up everything, builds in Release and prints the performance figures:
# start-up, frame cost (flat and stereo, software GL), the longest frames
# around state changes, mixer cost, overlap tests, peak memory; then, under
# Xvfb, the --stats lines of a reference picture program and of the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
b=build/bench
replays=tests/replays

echo "== machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo "== game"
"$b/bench_game_perf" startup
"$b/bench_game_perf" crowded 0
"$b/bench_game_perf" crowded 1
for r in pause bonus; do "$b/bench_game_perf" frames "$replays/$r.qkr"; done
"$b/bench_game_perf" memory build/quasarok "$replays/bonus.qkr"
echo "== engine"
for name in mixer music_start overlap play_frame png_decode stereo_backdrop input_poll; do
  [ -x "$b/bench_$name" ] || continue
  echo "-- $name"
  "$b/bench_$name" --benchmark_min_time=0.2 2>/dev/null | grep -v -E '^(-|Run on|CPU Caches|  L[0-9]|Load Average|\*\*\*)' || true
done
for name in scanline_overlay menu_overlays; do echo "-- $name"; "$b/bench_$name"; done
echo "== presented frames under Xvfb (software GL), reference picture program against the game"
for screen in "window 640x480" "fullscreen 1920x1080"; do
  xvfb-run -a -s "-screen 0 ${screen#* }x24" bench/presented_frames.sh "${screen% *}" build "$replays"
done
