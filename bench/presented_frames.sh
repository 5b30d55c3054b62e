#!/usr/bin/env bash
# Frames as a player sees them, under one X server (run it inside xvfb-run):
# the reference picture program and the game one after the other, the game
# with damage frames and with full frames, for the start menu and a recorded
# game, each printing its --stats line.
#   presented_frames.sh window|fullscreen BUILD_DIR REPLAY_DIR
set -euo pipefail
mode=$1 build=$2 replays=$3
unset SDL_VIDEODRIVER  # the real X11 path
export SDL_AUDIODRIVER=dummy

game_args=() ref_args=()
if [ "$mode" = fullscreen ]; then
  ref_args=(--fullscreen)
  # The game fills the screen smoothly unless it knows the whole-factor way.
  "$build/quasarok" --help | grep -q -- --smooth || ref_args+=(--smooth)
else
  game_args=(--window)
fi

cpu() { sed -n 's/.*CPU \([0-9]*\) %.*/\1/p' <<<"$1"; }

for session in "$replays/menu.qkr:start menu" "$replays/bonus.qkr:playing (bonus.qkr)"; do
  file=${session%%:*} label=${session#*:}
  frames=$(awk '$1 == "end" { print $2 }' "$file")
  echo "-- $mode, $label, $frames frames; load average $(cut -d' ' -f1-3 /proc/loadavg)"
  ref=$("$build/bench/bench_reference_picture" "${ref_args[@]}" --frames "$frames" | grep '^stats:')
  echo "   reference  ${ref#stats: }"
  for frames_mode in damage full; do
    game=$("$build/quasarok" "${game_args[@]}" --frames=$frames_mode --replay "$file" --stats |
      grep '^stats:')
    echo "   game, $frames_mode  ${game#stats: }"
    awk -v g="$(cpu "$game")" -v r="$(cpu "$ref")" -v m="$frames_mode" \
      'BEGIN { if (r > 0) printf "   CPU game (%s frames) / reference: %.2f\n", m, g / r }'
  done
done
