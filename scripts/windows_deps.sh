#!/usr/bin/env bash
# Cross-builds the libraries the Windows program links (SDL2, zlib, libpng,
# FreeType, Ogg, Vorbis) as static libraries for x86_64-w64-mingw32
# from Debian's own source packages, and GoogleTest for its tests from the
# sources libgtest-dev installs, and prints the prefix that holds them.
#
# The sources come through a private deb-src index beside the cache, so apt
# verifies them and the system's package lists stay as they are. The prefix
# is kept under ${XDG_CACHE_HOME:-~/.cache}/quasarok-3d/, named after the
# source versions and this script, so later runs (and fresh clones on the
# same machine) reuse it. Needs scripts/setup.sh windows first.
set -euo pipefail

sources=(libsdl2 zlib libpng1.6 freetype libogg libvorbis)
host=x86_64-w64-mingw32
cache="${XDG_CACHE_HOME:-$HOME/.cache}/quasarok-3d"
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$cache"

log() { echo "windows_deps: $*" >&2; }

# The private index: deb-src twins of the system's Debian entries (the
# security archive serves no sources through every mirror, so it is left out).
apt_dir="$cache/apt"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
rm -f "$apt_dir/sources/"*
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # One stanza per paragraph; keep those for Debian's main archive.
  awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian/ && !/security/' "$f" |
    sed -e 's/^Types:.*/Types: deb-src/' > "$apt_dir/sources/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n '/security/d; s/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list \
    > "$apt_dir/sources/system.list"
fi
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o Dir::State::Status=/var/lib/dpkg/status)

# Refresh the index at most once a day; versions decide the cache key.
stamp="$apt_dir/updated"
if [ ! -f "$stamp" ] || [ -n "$(find "$stamp" -mmin +1440)" ]; then
  log "updating the private deb-src index"
  apt-get -q "${apt_opts[@]}" update >&2
  touch "$stamp"
fi

versions=""
for s in "${sources[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$s" | sed -n 's/^Version: //p' | sort -V | tail -n 1)
  [ -n "$v" ] || { log "no source package $s"; exit 1; }
  versions+="$s=$v "
done
versions+="googletest=$(dpkg-query -W -f='${Version}' googletest) "
key=$( (echo "$versions"; cat "$root/scripts/windows_deps.sh") | sha256sum | cut -c1-16)
prefix="$cache/windows-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log "building into $prefix: $versions"
work=$(mktemp -d "$cache/build.XXXXXX")
# Installed straight into place (pkg-config files keep absolute paths);
# .complete marks a prefix that finished.
stage="$prefix"
rm -rf "$stage"
mkdir -p "$stage"
trap 'rm -rf "$work"; [ -f "$stage/.complete" ] || rm -rf "$stage"' EXIT

cd "$work"
for s in "${sources[@]}"; do
  mkdir "$work/src-$s"
  (cd "$work/src-$s" && apt-get -q "${apt_opts[@]}" source --download-only "$s" >&2 &&
     dpkg-source -x --no-check ./*.dsc unpacked >/dev/null)
done
src() { echo "$work/src-$1/unpacked"; }

export PATH="$stage/bin:$PATH"
export PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig"
export PKG_CONFIG_PATH=""
cc=$host-gcc-posix
cxx=$host-g++-posix
autotools=(--host=$host --prefix="$stage" --disable-shared --enable-static
           CC=$cc CXX=$cxx CFLAGS=-O2 CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib")
cmake_cross=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage"
             -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake"
             -DQK_WINDOWS_PREFIX="$stage" -DBUILD_SHARED_LIBS=OFF)
built() { log "$1 done ($SECONDS s so far)"; }

# zlib's CMake build always makes a DLL; its configure makes a plain libz.a.
(cd "$(src zlib)" && CHOST=$host CC=$cc AR=$host-ar RANLIB=$host-ranlib \
   ./configure --static --prefix="$stage" >&2 && make -j"$jobs" install >&2)
built zlib

(cd "$(src libpng1.6)" && ./configure "${autotools[@]}" >&2 && make -j"$jobs" install >&2)
built libpng

(cd "$(src libogg)" && ./configure "${autotools[@]}" >&2 && make -j"$jobs" install >&2)
built libogg

(cd "$(src libvorbis)" && ./configure "${autotools[@]}" --disable-docs --disable-examples >&2 &&
   make -j"$jobs" install >&2)
built libvorbis

# FreeType with only what reads TrueType and OpenType: no HarfBuzz, PNG,
# bzip2 or Brotli. It takes the zlib above; its own copy would clash with it.
cmake -S "$(src freetype)" -B "$work/build-freetype" "${cmake_cross[@]}" \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON >&2
cmake --build "$work/build-freetype" --target install >&2
built freetype

cmake -S "$(src libsdl2)" -B "$work/build-sdl2" "${cmake_cross[@]}" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF >&2
cmake --build "$work/build-sdl2" --target install >&2
built SDL2

cmake -S /usr/src/googletest -B "$work/build-googletest" "${cmake_cross[@]}" \
  -Dgtest_disable_pthreads=OFF >&2
cmake --build "$work/build-googletest" --target install >&2
built googletest

# Licences of what the program links, for its third-party notices.
mkdir -p "$stage/share/licences"
for s in "${sources[@]}"; do
  cp "$(src "$s")/debian/copyright" "$stage/share/licences/$s.copyright"
done
echo "$versions" > "$stage/VERSIONS"

touch "$prefix/.complete"
# Prefixes for other source versions are of no more use.
for old in "$cache"/windows-*; do
  [ "$old" = "$prefix" ] || rm -rf "$old"
done
log "finished in $SECONDS s"
echo "$prefix"
