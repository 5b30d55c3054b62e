#!/usr/bin/env bash
# Runs the Windows build's tests (build-windows) under Wine, inside the
# X display the caller provides (test.sh runs this under xvfb-run). One
# wineserver serves every test: started here, persistent, and ended at the
# end; a fresh server per test costs seconds, and Wine's services started
# by a test would otherwise hold its output pipe open.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows
export WINEPREFIX="$PWD/$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

mkdir -p "$WINEPREFIX"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wineserver" -p || true  # already running: kept so
# Made here once (6-12 s); later runs only start its services, before any
# test can hand them its output.
"$wine" wineboot >/dev/null 2>&1 || true
# Wine hands its windows to the X window manager and, closing or hiding
# one, waits up to two seconds for the manager to let go of it. Xvfb has
# none, so every test that opened a window took two seconds more to end.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
# The desktop process is started by the first program that opens a window
# and keeps that program's standard error open: a test's output, which
# CTest then waits on long after the test has ended, for as long as other
# tests keep the desktop in use (until the time limit, on a busy machine).
# Started here, quietly, it serves every test and holds none of their output.
desktop_running() {
  local p
  for p in $(pgrep -f 'explorer.exe /desktop'); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
"$wine" explorer.exe /desktop >/dev/null 2>&1 &
for _ in $(seq 100); do
  desktop_running && break
  sleep 0.1
done
# One test at a time: every test's window is on the one X display, with one
# pointer and one keyboard focus. Another test's window opening over the
# game's, or its pointer warp, reached the game as input (an idle wait
# ended, a held key let go, the menu pointer moved).
ctest --test-dir "$build" --output-on-failure -j 1 --timeout 300 "$@"
