#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the format check, the
# normal build, the whole suite again under the address and undefined-behaviour sanitizers,
# and a short run of each fuzz target. Ends with one line counting every test run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)
bash scripts/check_format.sh

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs" | tee "$logs/dev.log"
bash scripts/test_windows.sh "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" | tee "$logs/asan.log"

if [[ -x scripts/fuzz.sh ]]; then
  scripts/fuzz.sh --quick
fi

# "100% tests passed, 0 tests failed out of 312" from each run, added up.
passed=0
failed=0
for log in "$logs"/dev.log "$logs"/asan.log; do
  read -r run_failed run_total < <(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log")
  passed=$((passed + run_total - run_failed))
  failed=$((failed + run_failed))
done
echo "tests: $passed passed, $failed failed"
