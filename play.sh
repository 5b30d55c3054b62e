#!/usr/bin/env bash
# Sets up everything, builds the game in Release and runs it.
# Extra arguments go to the game, e.g. ./play.sh --window --scale 2
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target quasarok
exec build/quasarok "$@"
