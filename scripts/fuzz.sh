#!/usr/bin/env bash
# Builds the fuzz harnesses of the file readers with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs each in turn.
#
#   scripts/fuzz.sh [MINUTES] [HARNESS...]
#
# MINUTES per harness (default 10); harnesses from png ogg wav font replay
# (default all). Corpora grow in build-fuzz/corpus/NAME, seeded from our own
# small files; crashes land in build-fuzz/crashes/NAME, the whole output in
# build-fuzz/fuzz-NAME.log. Replay a crash with build-fuzz/fuzz/fuzz_NAME FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(png ogg wav font replay)

scripts/setup.sh fuzz
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQK_FUZZ=ON -DQK_SANITIZE=address,undefined -DQK_BUILD_TESTS=OFF -DQK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target $(printf 'fuzz_%s ' "${harnesses[@]}")

# Seeds: small files of our own (our art, our sounds and recordings, and
# the tiny fixtures in tests/fuzz/seeds), never someone else's samples.
seed() {
  local name=$1 dir=$build/corpus/$1
  mkdir -p "$dir"
  [ -d "tests/fuzz/seeds/$name" ] && cp tests/fuzz/seeds/"$name"/* "$dir"/
  case $name in
    png) find assets/images -name '*.png' -size -16k -exec cp {} "$dir"/ \; ;;
    ogg)
      # The game's short sounds, made by soundgen at build time.
      cmake --build "$build" --target qk_sounds >/dev/null
      find "$build/data" -name '*.ogg' -size -32k -exec cp {} "$dir"/ \; ;;
    # With the hostile recordings we know of, so a bound lost is found at once.
    replay) cp tests/replays/*.qkr tests/replays/faults/*.qkr "$dir"/ ;;
  esac
}

for name in "${harnesses[@]}"; do
  seed "$name"
  mkdir -p "$build/crashes/$name"
  echo "== $name: $minutes minute(s)" >&2
  # One process on one core: the machine is shared.
  "$build/fuzz/fuzz_$name" "$build/corpus/$name" -max_total_time=$((minutes * 60)) \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536 \
    -artifact_prefix="$build/crashes/$name/" -print_final_stats=1 >"$build/fuzz-$name.log" 2>&1 ||
    echo "== $name: stopped on a finding, see $build/crashes/$name" >&2
  grep -E '^#[0-9]+ +DONE|^stat::|^SUMMARY|^==[0-9]+==ERROR' "$build/fuzz-$name.log" >&2 || true
done
