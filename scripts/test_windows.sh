#!/usr/bin/env bash
# The Windows leg of the test command: cross-builds tarvelo_core, tarvelo-cli and their
# tests with mingw-w64 (preset windows, build/windows) and runs them under wine, in a
# wine prefix of its own (build/wine) with wine's messages off.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
source scripts/wine_session.sh

cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
