#!/usr/bin/env bash
# Ends the real program under Xvfb the hard ways and checks that both saved
# files are written and the program ends promptly:
#   lost-window, lost-fullscreen   the X server ends mid-game: one line, a
#                                  non-zero status;
#   term-background, hup-background   SIGTERM or SIGHUP while the window is
#                                  in the background: the normal exit, 0.
#   quit_paths.sh MODE <quasarok> <focus_thief>
set -u
mode=$1 game=$2 thief=$3
. "$(dirname "$0")/x11_session.sh"

cp "$game" "$work/quasarok"
mkdir "$work/data"
printf '\x39\x30\x00\x00' >"$work/data/hiscore.dat"  # best score 12345

# A server of our own on the first free display, so that it can be ended.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
wait_for '[ -s "$work/display" ]' 300 || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_VIDEODRIVER  # the real X11 path
export SDL_AUDIODRIVER=dummy

args=(--window)
[ "$mode" = lost-fullscreen ] && args=()
# The frame written at frame 20 tells that the game runs.
QK_TEST_DUMP_FRAME=20 QK_TEST_FRAME_DUMP="$work/running.ppm" \
  "$work/quasarok" "${args[@]}" 2>"$work/err" >/dev/null &
gpid=$!
wait_for '[ -e "$work/running.ppm" ]' 600 || fail "the game did not start"

case $mode in
  lost-*)
    kill -TERM "$xpid"
    want_status=nonzero
    ;;
  term-background | hup-background)
    "$thief" "Quasarok 3D" >"$work/thief" &
    tpid=$!
    wait_for 'grep -q away "$work/thief"' 300 || fail "the focus could not be moved"
    sleep 1  # SDL takes the focus loss only after it has settled
    kill -0 "$gpid" 2>/dev/null || fail "the game ended on losing the focus"
    sig=${mode%%-*}
    kill "-${sig^^}" "$gpid"
    want_status=0
    ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac

# Generous: the game is expected within a second; a hang never ends.
wait_for '! kill -0 "$gpid" 2>/dev/null' 150 || fail "the game still runs 15 s later"
wait "$gpid"
status=$?
gpid=""
echo "status $status"
if [ "$want_status" = 0 ]; then
  [ "$status" -eq 0 ] || fail "status $status, not 0"
else
  [ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "status $status, not an orderly failure"
  lines=$(grep -c 'display went away' "$work/err")
  [ "$lines" -eq 1 ] || fail "said it $lines times"
fi
[ "$(od -An -tx1 "$work/data/hiscore.dat" | tr -d ' ')" = 39300000 ] ||
  fail "best score file holds $(od -An -tx1 "$work/data/hiscore.dat")"
[ "$(od -An -tx1 "$work/data/anaglyph3d.dat" 2>/dev/null | tr -d ' ')" = 00000000 ] ||
  fail "glasses mode was not saved"
echo "both files saved"
