#!/usr/bin/env bash
# The Windows leg of the test command: cross-builds tarvelo_core, tarvelo-cli and their
# tests with mingw-w64 (preset windows, build/windows) and runs them under wine, in a
# wine prefix of its own (build/wine) with wine's messages off.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
source scripts/wine_session.sh

# On a loaded machine wine now and then fails to start a program: it ends with 1 and prints
# nothing (seen about once in four runs of this leg on 15 busy cores, never when the same
# programs are started alone). So the build's listing of each test program is tried a
# second time, and so is a failed test; every test that failed at its first try is
# named at the end. The Linux legs run the same tests once, so a fault of the program's
# own that comes and goes still fails there.
# lld links the many test programs in a fraction of the time of the GNU linker.
linker=()
if command -v ld.lld >/dev/null; then linker=(-DTARVELO_LINKER=lld); fi
# The workbook libraries for Windows, built once per machine and cached (a minute the first time).
workbooks=$(bash scripts/windows_workbooks.sh | tail -1)
# Their places are looked up anew: a rebuilt cache is a folder of another name.
relook=(-U 'EXPAT_*' -U 'TARVELO_MINIZIP_*' -U 'TARVELO_XLSXWRITER_*')
cmake --preset windows "${linker[@]}" -DCMAKE_PREFIX_PATH="$workbooks" "${relook[@]}"
if ! cmake --build --preset windows -j "$jobs"; then
  echo "The Windows build stopped; trying once more what did not finish (a test listing under wine may have failed to start)."
  cmake --build --preset windows -j "$jobs"
fi
log=$(mktemp)
trap 'rm -f "$log"; /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
status=0
ctest --preset windows -j "$jobs" --repeat until-pass:2 | tee "$log" || status=$?
retried=$(sed -n 's/.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*\(Failed\|Exception\|Timeout\).*/\1/p' "$log" | sort -u)
if [[ -n "$retried" ]]; then
  echo "Failed at the first try under wine (the summary above says whether the second try passed):"
  echo "$retried" | sed 's/^/  /'
fi
exit "$status"
