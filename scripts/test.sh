#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the format check, the
# normal build and its tests, the .deb installed with dpkg -i (as root), the same tests
# under the address and undefined-behaviour sanitizers, the same tests built with clang
# (the warning set must pass both compilers), and a short run of each fuzz target.
#
# Every leg runs even when an earlier one failed. The closing lines name each leg's result
# and time, and count the tests of each run separately (they are the same tests each time);
# the exit status is non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

results=()  # one "leg: result" line per leg, printed at the end
failures=0

# leg <name> <command...>: runs one leg, keeps its output in $logs/<name>.log and its result.
leg() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  if "$@" 2>&1 | tee "$logs/$name.log"; then
    results+=("$name: ok ($(elapsed "$start"))")
  else
    results+=("$name: FAILED ($(elapsed "$start"))")
    failures=$((failures + 1))
  fi
}

elapsed() {
  local seconds=$((SECONDS - $1))
  printf '%dm%02ds' $((seconds / 60)) $((seconds % 60))
}

# suite <preset>: configures, builds and runs the CTest suite of one preset. A build
# that fails counts as a failed leg with no tests run.
suite() {
  local preset=$1
  cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$jobs" &&
    ctest --preset "$preset" -j "$jobs"
}

# clang_suite: everything built with clang, warnings as errors, and its CTest suite. Light
# optimisation and no debug information: clang's warnings do not depend on them, and on two
# cores this build takes a fifth less time than with them.
clang_suite() {
  cmake -S . -B build/clang -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DTARVELO_WERROR=ON -DTARVELO_TEST_INSTALL=OFF >/dev/null &&
    cmake --build build/clang -j "$jobs" &&
    ctest --test-dir build/clang -j "$jobs" --output-on-failure --no-tests=error
}

# The count line CTest ends with: "100% tests passed, 0 tests failed out of 312".
count() {
  local log=$1 line
  line=$(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -1)
  if [[ -z "$line" ]]; then
    echo "not run"
    return
  fi
  local failed total
  read -r failed total <<<"$line"
  echo "$((total - failed)) passed, $failed failed"
}

leg setup bash scripts/setup.sh
leg format bash scripts/check_format.sh
leg dev suite dev
leg deb bash packaging/deb_test.sh build/dev
leg asan suite asan
leg clang clang_suite
leg fuzz bash scripts/fuzz.sh --quick
leg windows bash scripts/test_windows.sh "$jobs"
# Further legs go here, one line each: leg <name> <command...>

echo
printf '%s\n' "${results[@]}"
echo "tests: dev $(count "$logs/dev.log"); asan $(count "$logs/asan.log"); clang $(count "$logs/clang.log");" \
  "windows $(count "$logs/windows.log")"
((failures == 0))
