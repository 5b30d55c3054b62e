#!/usr/bin/env bash
# Sets up everything, builds, and runs every test through CTest.
#   ./test.sh [ctest options]            the Linux build, in build/
#   ./test.sh windows [ctest options]    the Windows build, in build-windows/,
#                                        cross-built and tested under Wine
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = windows ]; then
  shift
  scripts/setup.sh windows
  # The native build's generators make the sounds and the icon.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target qk_soundgen qk_imagegen
  QK_WINDOWS_PREFIX=$(scripts/windows_deps.sh)
  export QK_WINDOWS_PREFIX
  # Libraries found in another prefix stay in CMake's cache: start afresh.
  if ! grep -qsx "QK_WINDOWS_PREFIX:PATH=$QK_WINDOWS_PREFIX" build-windows/CMakeCache.txt; then
    rm -f build-windows/CMakeCache.txt
  fi
  cmake --preset windows >/dev/null
  cmake --build build-windows
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" scripts/wine_ctest.sh "$@"
fi
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
# Tests never need a screen or a sound card.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs" "$@"
