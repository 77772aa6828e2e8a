#!/usr/bin/env bash
# Builds the workbook libraries for Windows (static, with mingw-w64) from Debian's own source
# packages, once per machine, into a cache folder that the Windows builds take them from:
#   ${TARVELO_CACHE:-~/.cache/tarvelo}/workbooks-<versions>-<recipe>-mingw/prefix
# minizip (the zip of .xlsx and .ods), expat (their XML) and libxlsxwriter (writing .xlsx,
# on that same minizip); zlib comes from Debian's libz-mingw-w64-dev. The first run fetches
# and builds them in about 10 seconds on a busy machine (a minute on 2 cores, estimated);
# later runs only print the prefix.
# Usage: scripts/windows_workbooks.sh   (prints the prefix on its last line)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

bash scripts/setup.sh windows >&2
triplet=x86_64-w64-mingw32
versions=$(for p in libminizip-dev libexpat1-dev libxlsxwriter-dev; do dpkg-query -W -f='${source:Version}' "$p"; echo -n _; done)
# The recipe is this script: a changed one builds anew.
recipe=$(sha1sum scripts/windows_workbooks.sh | cut -c1-8)
cache=${TARVELO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvelo}/workbooks-${versions%_}-$recipe-mingw
prefix=$cache/prefix
jobs=$(nproc)

source scripts/debian_sources.sh
fetch_sources() {
  local package sources=()
  for package in libminizip-dev libexpat1-dev libxlsxwriter-dev; do
    sources+=("$(dpkg-query -W -f='${source:Package}=${source:Version}' "$package")")
  done
  fetch_debian_sources "$cache" "${sources[@]}"
}

# The folder of a fetched source tree that holds `file`, or a stop.
source_dir() {
  local found
  found=$(compgen -G "$cache/src/$1" | head -1) || true
  [[ -n "$found" ]] || { echo "no se encuentra $1 en $cache/src" >&2; exit 1; }
  dirname "$found"
}

build() {
  compgen -G "$cache/src/*.dsc" >/dev/null || fetch_sources >&2
  local toolchain=$repo/cmake/toolchains/mingw-w64-x86_64.cmake
  rm -rf "$cache"/build-* "$prefix"
  mkdir -p "$prefix/lib" "$prefix/include/minizip"
  # minizip: its three sources, as its own Makefile builds them.
  local minizip
  minizip=$(source_dir "minizip-*/unzip.c")
  local object objects=()
  for object in unzip ioapi zip; do
    "$triplet-gcc-posix" -O2 -c "$minizip/$object.c" -I"$minizip" -o "$cache/$object.o"
    objects+=("$cache/$object.o")
  done
  "$triplet-ar" rcs "$prefix/lib/libminizip.a" "${objects[@]}"
  cp "$minizip"/{unzip,zip,ioapi,crypt}.h "$prefix/include/minizip/"
  # libxlsxwriter's search for minizip reads zlib's version beside it.
  cp "/usr/$triplet/include/"{zlib,zconf}.h "$prefix/include/"
  # expat: its CMake build, static, without its tools. Debian's patches test XML_DTD's value,
  # which its own autotools build defines as 1 and the CMake build leaves empty.
  local expat
  expat=$(source_dir "expat-*/expat/CMakeLists.txt")
  cmake -S "$expat" -B "$cache/build-expat" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DEXPAT_SHARED_LIBS=OFF \
    -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF \
    -DEXPAT_BUILD_PKGCONFIG=OFF >&2
  sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' "$cache/build-expat/expat_config.h"
  cmake --build "$cache/build-expat" -j "$jobs" >&2
  cmake --install "$cache/build-expat" >&2
  # libxlsxwriter: its CMake build, static, on the minizip above (not its bundled copy, so
  # that the program holds one minizip).
  local xlsxwriter
  xlsxwriter=$(source_dir "libxlsxwriter-*/CMakeLists.txt")
  cmake -S "$xlsxwriter" -B "$cache/build-xlsxwriter" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triplet/include" \
    -DMINIZIP_INCLUDE_DIRS="$prefix/include/minizip" -DMINIZIP_LIBRARIES="$prefix/lib/libminizip.a" >&2
  cmake --build "$cache/build-xlsxwriter" -j "$jobs" >&2
  cmake --install "$cache/build-xlsxwriter" >&2
  touch "$prefix/.complete"
}

[[ -f "$prefix/.complete" ]] || build
echo "$prefix"
