#!/usr/bin/env bash
# Mixes the busiest minute of play through the game's own mixer (the busy-mix
# asset test keeps its output when asked) and draws two spectrograms into
# assets/preview/: the whole minute, and 4 s around the bonus at 30 s, where
# most sounds overlap. Run after a build.
# Usage: scripts/busy_mix_spectrogram.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target test_assets >/dev/null
raw=$(mktemp --suffix=.raw)
trap 'rm -f "$raw"' EXIT
QK_BUSY_MIX_RAW="$raw" "$build/tests/assets/test_assets" --gtest_filter='BusyMix.*' |
  grep '^busy mix:'
input=(-D -t raw -r 44100 -e signed -b 16 -c 2 "$raw" -n)
cues="music, saucer, 4 shots and 4 hits a second, thrust, cloak; bonus and stage at 30 s"
sox "${input[@]}" remix - spectrogram -x 1000 -y 257 -z 90 \
  -t "Quasarok 3D: the busiest minute of play, mixed by the game's mixer" -c "$cues" \
  -o assets/preview/busy_mix_spectrogram.png
sox "${input[@]}" trim 29.5 4 remix - spectrogram -x 1000 -y 257 -z 90 \
  -t "Quasarok 3D: the busy mix from 29.5 s to 33.5 s" -c "$cues" \
  -o assets/preview/busy_mix_spectrogram_30s.png
echo "wrote assets/preview/busy_mix_spectrogram.png and busy_mix_spectrogram_30s.png"
