#!/usr/bin/env bash
# Runs the real program under Xvfb: it plays its intro, gets Escape presses
# injected from frame 30 on (which skip the intro and then leave the menu),
# writes frame 31 as drawn and as presented, and must end with status 0.
#   run_program.sh window|window2|fullscreen|nodisplay <quasarok> <scanline_check>
set -u
mode=$1 game=$2 check=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy beside an empty data/: the flat picture and no saved files of the
# user's touched.
cp "$game" "$work/quasarok"
mkdir "$work/data"
unset SDL_VIDEODRIVER  # the real X11 path, not the headless test driver
export SDL_AUDIODRIVER=dummy

if [ "$mode" = nodisplay ]; then
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$work/quasarok" --window 2>&1 >/dev/null)
  rc=$?
  # One line of ours naming the cause (other libraries may add their own).
  line=$(printf '%s\n' "$err" | grep 'no display available')
  echo "status $rc: $line"
  [ "$rc" -eq 1 ] && [ -n "$line" ] && [ "$(printf '%s\n' "$line" | wc -l)" -eq 1 ]
  exit $?
fi

case $mode in
  window) args=(--window) ;;
  window2) args=(--window --scale 2) ;;
  fullscreen) args=() ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
QK_TEST_ESCAPE_AFTER=30 QK_TEST_DUMP_FRAME=31 \
  QK_TEST_FRAME_DUMP="$work/frame.ppm" QK_TEST_SCREEN_DUMP="$work/screen.ppm" \
  timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/quasarok" "${args[@]}"
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "program ended with status $rc"
  exit 1
fi
for f in frame screen; do
  [ -f "$work/$f.ppm" ] || { echo "no $f picture was written"; exit 1; }
done
"$check" "$work/frame.ppm" "$work/screen.ppm"
