#!/usr/bin/env bash
# Builds the Windows window program (tarvelo.exe) on this Linux machine and lays out
# everything it needs to run on Windows in build/windows-gui/Tarvelo.
#
# Debian ships no Qt for Windows, so the first run cross-builds Qt 6 Base from Debian's
# own qt6-base source package (the same version as the installed host tools, which the
# cross build uses for moc, rcc and uic) into a cache folder, once per machine:
#   ${TARVELO_CACHE:-~/.cache/tarvelo}/qt6-<version>-mingw/prefix
# That takes about 7 minutes with 13 free cores, 12 on 15 busy ones (an estimated 30 to 35
# on 2). Later runs reuse it and only build the project with the windows-gui preset
# (build/windows-gui).
#
# Usage: scripts/windows_gui.sh [--qt-only] [--test]
#   --qt-only  only make sure the cached Qt is there
#   --test     also run every test of that build under wine (window tests offscreen)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

bash scripts/setup.sh windows
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
cache=${TARVELO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvelo}/qt6-${qt_version%%+*}-mingw
prefix=$cache/prefix
jobs=$(nproc)
triplet=x86_64-w64-mingw32

source scripts/debian_sources.sh
fetch_qt_source() { fetch_debian_sources "$cache" "qt6-base=$qt_version"; }

# Qt's own output (some 17,000 lines) goes to a log, named before it starts and shown in
# part when a step fails.
build_qt() {
  local log=$cache/qt-build.log
  mkdir -p "$cache"
  echo "Compilando Qt 6 para Windows (una vez por máquina); su salida va a $log" >&2
  # As a job of its own, so that its first failing step ends it (set -e does not act in a
  # function called as an if's condition).
  build_qt_steps >"$log" 2>&1 &
  if ! wait "$!"; then
    tail -n 40 "$log" >&2
    echo "La compilación de Qt para Windows falló; su salida completa está en $log" >&2
    exit 1
  fi
}
build_qt_steps() {
  [[ -d "$cache/src" ]] && compgen -G "$cache/src/qt6-base-*/CMakeLists.txt" >/dev/null || fetch_qt_source
  local src
  src=$(compgen -G "$cache/src/qt6-base-*/CMakeLists.txt" | head -1)
  src=$(dirname "$src")
  # Only what the window program and its tests use. The tablet sources are not in Debian's
  # tarball, hence tabletevent off.
  cmake -S "$src" -B "$cache/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_zstd=OFF
  cmake --build "$cache/build" -j "$jobs"
  cmake --install "$cache/build"
  touch "$prefix/.complete"
}

# Windows finds a program's DLLs beside it; under wine, tests and discovery find them here.
runtime_dirs=("$prefix/bin" "/usr/$triplet/lib" "$(dirname "$("$triplet-g++-posix" -print-libgcc-file-name)")")
wine_path() {
  local dir joined=""
  for dir in "${runtime_dirs[@]}"; do joined+="${joined:+;}Z:$dir"; done
  echo "$joined"
}

# Lays out the programs, Qt's DLLs and plugins, the compiler's runtime DLLs, Qt's Spanish
# texts and a qt.conf telling Qt where they are, in build/windows-gui/Tarvelo.
deploy() {
  local build=build/windows-gui out=build/windows-gui/Tarvelo
  rm -rf "$out" && mkdir -p "$out/plugins/platforms" "$out/plugins/styles" "$out/plugins/imageformats" \
    "$out/translations"
  cp "$build/app/tarvelo.exe" "$build/cli/tarvelo-cli.exe" "$out/"
  local dll
  for dll in Qt6Core Qt6Gui Qt6Widgets; do cp "$prefix/bin/$dll.dll" "$out/"; done
  cp "$prefix/plugins/platforms/qwindows.dll" "$out/plugins/platforms/"
  cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$out/plugins/styles/"
  cp "$prefix/plugins/imageformats/qico.dll" "$out/plugins/imageformats/"
  for dll in libwinpthread-1.dll libstdc++-6.dll libgcc_s_seh-1.dll; do
    cp "$(find "${runtime_dirs[@]:1}" -maxdepth 1 -name "$dll" | head -1)" "$out/"
  done
  cp /usr/share/qt6/translations/qtbase_es.qm "$out/translations/"
  printf '[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n' >"$out/qt.conf"
  # Debug symbols stay in the build folders: the clerk's copy is a tenth of the size.
  find "$out" \( -name '*.exe' -o -name '*.dll' \) -exec "$triplet-strip" --strip-unneeded {} +
  echo "$out"
}

[[ -f "$prefix/.complete" ]] || build_qt
[[ "${1:-}" == --qt-only ]] && exit 0

export WINEPATH="$(wine_path)"
source scripts/wine_session.sh
workbooks=$(bash scripts/windows_workbooks.sh | tail -1)
cmake --preset windows-gui -DCMAKE_PREFIX_PATH="$prefix;$workbooks" -U 'EXPAT_*' -U 'TARVELO_MINIZIP_*' \
  -U 'TARVELO_XLSXWRITER_*'
cmake --build --preset windows-gui -j "$jobs"
if [[ "${1:-}" == --test ]]; then
  ctest --preset windows-gui -j "$jobs" -E _xvfb
  # Wine shows windows on the display its server started with: the X window tests run one
  # after the other, each with a server of its own started on its Xvfb display.
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  ctest --preset windows-gui -R _xvfb
fi
deploy
