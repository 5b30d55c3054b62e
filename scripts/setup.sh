#!/usr/bin/env bash
# Installs whatever the build, the game and the tests need on Debian 12.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libgl-dev libgl1-mesa-dri
  libpng-dev zlib1g-dev libfreetype-dev
  libvorbis-dev libogg-dev libebur128-dev
  fonts-play fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libx11-dev xdotool
  desktop-file-utils appstream dpkg-dev file lintian
  sox
)
# "setup.sh fuzz": also clang with libFuzzer, for scripts/fuzz.sh.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# "setup.sh windows": also the MinGW-w64 cross compilers and Wine, for
# scripts/windows_deps.sh and the Windows build under test.sh windows.
if [ "${1:-}" = windows ]; then
  packages+=(mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
             binutils-mingw-w64-x86-64 wine wine64 dpkg-dev zip nsis)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q >/dev/null
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
