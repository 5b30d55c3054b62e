#!/usr/bin/env bash
# A minute of recorded play, paced as a player hears it, through the SDL disk
# output: nothing above 19 kHz may stand out of the noise floor. The sounds
# carry nothing up there, so what does is a hard edge made while mixing: a
# voice cut off or started mid-waveform, or peaks squared off.
#   no_clicks.sh <quasarok> <data dir> <high_band_check> <replays dir>
set -u
game=$1 data=$2 check=$3 replays=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$game" "$work/quasarok"
mkdir "$work/data"
cp "$data"/*.ogg "$work/data/"
# The saucer's loop coming and going and hits over the music, then a cleared
# level's bonus and the next stage's jingle: 70 s.
for session in saucer bonus; do
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$session.raw" SDL_VIDEODRIVER=offscreen \
    timeout 120 "$work/quasarok" --window --replay "$replays/$session.qkr" 2>/dev/null ||
    { echo "FAIL: replaying $session.qkr ended with status $?"; exit 1; }
done
"$check" 20 "$work/saucer.raw" "$work/bonus.raw"
