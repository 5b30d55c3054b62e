#!/usr/bin/env bash
# Without a sound card the program says so in one line of its own and nothing
# more; with one it says nothing. ALSA's library is given a configuration
# without any device, so that it complains ("Unknown PCM default") as it does
# on a machine without a card, whatever this machine has.
#   quiet_start.sh <quasarok> <data dir>
set -u
game=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy beside its own data/, so that no saved file of the build is touched.
cp "$game" "$work/quasarok"
mkdir "$work/data"
cp "$data"/*.ogg "$work/data/"
: >"$work/asound.conf"
failures=0
# expect <what the program prints> <SDL audio driver>
expect() {
  local want=$1 driver=$2 out rc
  out=$(ALSA_CONFIG_PATH="$work/asound.conf" SDL_AUDIODRIVER=$driver SDL_VIDEODRIVER=offscreen \
    QK_TEST_INPUT="1-5000/10 tap Escape" timeout 60 "$work/quasarok" --window --fast 2>&1)
  rc=$?
  echo "$driver: status $rc, printed: ${out:-(nothing)}"
  if [ $rc -ne 0 ] || [ "$out" != "$want" ]; then
    echo "FAIL: with $driver the program should end with 0 and print: ${want:-nothing}"
    failures=$((failures + 1))
  fi
}
expect "no sound device; playing silently" alsa
expect "" dummy
[ $failures -eq 0 ]
