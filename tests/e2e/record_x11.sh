#!/usr/bin/env bash
# A game played through the X server as a player plays it (xdotool: keys
# held and tapped, the pointer moved, a click) and recorded replays headless,
# without any window system, to the same final state: what reached the game
# from outside, with whatever timing the window system gave it, is all in
# what each frame read.
#   record_x11.sh <quasarok>
set -u
game=$1
. "$(dirname "$0")/x11_session.sh"

command -v xdotool >/dev/null || fail "xdotool is missing (scripts/setup.sh installs it)"
cp "$game" "$work/quasarok"
mkdir "$work/data"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
wait_for '[ -s "$work/display" ]' 300 || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_VIDEODRIVER  # the real X11 path
export SDL_AUDIODRIVER=dummy

# The frame written at frame 20 tells that the game runs (in its intro).
QK_TEST_DUMP_FRAME=20 QK_TEST_FRAME_DUMP="$work/running.ppm" \
  "$work/quasarok" --window --record "$work/live.qkr" --report >"$work/live.report" \
  2>"$work/err" &
gpid=$!
wait_for '[ -e "$work/running.ppm" ]' 600 || fail "the game did not start"
wid=$(xdotool search --name "Quasarok 3D" | head -n1)
[ -n "$wid" ] || fail "no window"

x() { xdotool "$@" || fail "xdotool $*"; }
x mousemove --window "$wid" 320 240
x key Escape  # skip the intro
sleep 1
x mousemove --window "$wid" 320 215
sleep 0.3
x click 1  # Start Game
sleep 0.5
for turn in Left Right Left; do
  x keydown "$turn"
  sleep 0.25
  x keyup "$turn"
  x key Control_L
  x keydown Up
  sleep 0.15
  x keyup Up
  x key Control_L Alt_L
done
x key space  # pause
sleep 0.5
x mousemove --window "$wid" 300 300
sleep 0.3
x key space  # resume
sleep 0.5
x key Control_L
sleep 0.2
x key Escape  # pause
sleep 0.5
x key Escape  # and leave
wait_for '! kill -0 "$gpid" 2>/dev/null' 300 || fail "the game did not end"
wait "$gpid" || fail "the game ended with status $?"
gpid=""

[ "$(head -n1 "$work/live.qkr")" = "quasarok-replay 3" ] || fail "not a version 3 recording"
grep -q '^f .* mp 1 1' "$work/live.qkr" || fail "the click is not in the recording"
SDL_VIDEODRIVER=offscreen "$work/quasarok" --replay "$work/live.qkr" --fast --headless --report \
  >"$work/replayed.report" 2>"$work/err" || fail "the replay ended with status $?"
diff "$work/live.report" "$work/replayed.report" || fail "the replay ended elsewhere"
echo "PASS: $(grep -c '^f ' "$work/live.qkr") frames read something; both reports:"
cat "$work/live.report"
