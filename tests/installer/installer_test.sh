#!/usr/bin/env bash
# Builds the installer and, in the build's Wine prefix: a silent install
# puts the game, its sounds, a Start-menu entry and an uninstaller in
# place and the game starts from there; a silent uninstall takes all of it
# away again.
#   installer_test.sh BUILD_DIR WINEPREFIX VERSION
set -euo pipefail
build=$1 prefix=$2 version=$3
run="$build/wine-run.sh"
dir="$prefix/drive_c/Program Files/Quasarok 3D"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quasarok 3D"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quasarok 3D'
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "installer: $*" >&2; exit 1; }

command -v makensis >/dev/null || fail "makensis is missing (scripts/setup.sh windows installs nsis)"
(cd "$build" && cpack -G NSIS64 -B "$scratch" >/dev/null)
installer="$scratch/quasarok-3d-$version-windows-x64.exe"
[ -f "$installer" ] || fail "cpack made no $installer"
# What an earlier run cut short left behind: files, and the entry that
# would send the installer to an uninstaller no longer there.
rm -rf "$dir" "$menu"
"$run" reg delete "$key" /f >/dev/null 2>&1 || true

"$run" "$installer" /S || fail "the installer ended with status $?"
for f in quasarok.exe data/t_track.ogg data/demos/bonus.qkr README.txt LICENSE.txt \
         THIRD-PARTY-NOTICES.txt Uninstall.exe; do
  [ -f "$dir/$f" ] || fail "not installed: $f"
done
[ -f "$menu/Quasarok 3D.lnk" ] || fail "no Start-menu entry"
"$run" reg query "$key" /v DisplayName | grep -q 'Quasarok 3D' || fail "not in the installed programs"
out=$("$run" "$dir/quasarok.exe" --version | tr -d '\r')
[ "$out" = "quasarok $version" ] || fail "the installed game says '$out'"

# The uninstaller runs from a copy of itself and returns at once.
"$run" "$dir/Uninstall.exe" /S || fail "the uninstaller ended with status $?"
for _ in $(seq 300); do  # only a hang guard
  [ -e "$dir" ] || break
  sleep 0.1
done
[ ! -e "$dir" ] || fail "left behind: $(cd "$dir" && find . -type f | head -5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the Start-menu entry is left"
! "$run" reg query "$key" >/dev/null 2>&1 || fail "still in the installed programs"
echo "installer: installed, started and removed"
