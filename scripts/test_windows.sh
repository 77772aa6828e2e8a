#!/usr/bin/env bash
# The Windows leg of the test command: cross-builds tarvelo_core, tarvelo-cli and their
# tests with mingw-w64 (preset windows, build/windows) and runs them under wine, in a
# wine prefix of its own (build/wine) with wine's messages off.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
wine=/usr/lib/wine/wine64
export WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# One wine server for the whole leg instead of one per test program.
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -p
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
# The first start creates the prefix: done once here so that the tests do not race for it.
[[ -f "$WINEPREFIX/system.reg" ]] || "$wine" wineboot --init >/dev/null 2>&1

cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
