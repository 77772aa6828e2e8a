#!/usr/bin/env bash
# Installs what is missing (scripts/setup.sh test windows), builds everything and runs every
# test: the format check, the normal build (gcc) and its tests, the .deb's checks, the same
# tests built with clang under the address and undefined-behaviour sanitizers (the warning
# set must pass both compilers; one build serves both checks), a short run of each fuzz
# target (made by that same build), and the Windows build's tests under wine.
#
# Every leg runs even when an earlier one failed. Each leg's output goes to the terminal and
# to build/test-logs/<leg>.log, and the output of each failed test to
# build/test-logs/<leg>/<test>.log; the folder stays after the run (the next run empties it).
# The closing lines give each leg's result and time, its tests passed, failed and skipped,
# and then every failure by leg and name with the log that holds it. The exit status is
# non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"

results=()   # one "leg: result (time)" line per leg
failed=()    # one line per failure: "leg: what failed  (log: where)"

# leg <name> <command...>: runs one leg, keeps its output in $logs/<name>.log.
leg() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  if "$@" 2>&1 | tee "$logs/$name.log"; then
    results+=("$name: ok ($(elapsed "$start"))")
  else
    results+=("$name: FAILED ($(elapsed "$start"))")
    name_failures "$name"
  fi
}

elapsed() {
  local seconds=$((SECONDS - $1))
  printf '%dm%02ds' $((seconds / 60)) $((seconds % 60))
}

# The build folder whose CTest log holds a leg's tests.
declare -A build_of=([dev]=build/dev [clang-asan]=build/clang-asan [windows]=build/windows)

# name_failures <leg>: adds to $failed what failed in the leg: each test CTest names in its
# list of failures (its output copied to $logs/<leg>/<test>.log), each build step that
# stopped, or else the leg itself.
name_failures() {
  local leg=$1 log=$logs/$1.log named=0 test step
  while read -r step; do
    failed+=("$leg: build step $step  (log: $log)")
    named=1
  done < <(sed -n 's/^FAILED: \(.*\)/\1/p' "$log")
  while read -r test; do
    failed+=("$leg: $test  (log: $(test_log "$leg" "$test"))")
    named=1
  done < <(failed_tests "$log")
  ((named)) || failed+=("$leg: failed  (log: $log)")
}

# The tests in CTest's closing list "The following tests FAILED:", one name a line.
failed_tests() {
  sed -n '/^The following tests FAILED:/,/^[^[:space:]]/s/^[[:space:]]*[0-9]* - \(.*\) ([^()]*)$/\1/p' "$1"
}

# test_log <leg> <test>: copies the test's part of CTest's log of the leg's build to
# $logs/<leg>/<test>.log and prints that path (or the leg's log when CTest kept none).
test_log() {
  local leg=$1 test=$2 ctest_log="${build_of[$1]:-}/Testing/Temporary/LastTest.log"
  local file=${test%%  # GetParam()*}
  local out="$logs/$leg/${file//[^A-Za-z0-9._-]/_}.log"
  if [[ -z "${build_of[$leg]:-}" || ! -f "$ctest_log" ]]; then
    echo "$logs/$leg.log"
    return
  fi
  mkdir -p "$logs/$leg"
  awk -v test="$test" '
    { line = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", line) }
    line == test && $0 != test { inside = 1 }
    inside { print }
    inside && index($0, "\"" test "\" time elapsed:") == 1 { inside = 0 }
  ' "$ctest_log" >"$out"
  [[ -s "$out" ]] || grep -F -- "$test" "$logs/$leg.log" >"$out"
  echo "$out"
}

# count <leg>: the leg's tests passed, failed and skipped, from CTest's closing lines
# ("97% tests passed, 9 tests failed out of 312", then the tests that did not run).
count() {
  local log=$logs/$1.log line failed total skipped
  [[ -f "$log" ]] || { echo "$1 not run" && return; }
  line=$(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -1)
  if [[ -z "$line" ]]; then
    echo "$1 not run"
    return
  fi
  read -r failed total <<<"$line"
  skipped=$(sed -n '/^The following tests did not run:/,/^[^[:space:]]/p' "$log" | grep -c '(Skipped)$')
  echo "$1 $((total - failed - skipped)) passed, $failed failed, $skipped skipped"
}

# suite <preset> [cmake options...]: configures, builds and runs the CTest suite of one
# preset. A build that fails counts as a failed leg with no tests run.
suite() {
  local preset=$1
  shift
  cmake --preset "$preset" "$@" >/dev/null && cmake --build --preset "$preset" -j "$jobs" &&
    ctest --preset "$preset" -j "$jobs"
}

# lld links the many test programs in a fraction of the time of the GNU linker.
linker=()
if command -v ld.lld >/dev/null; then linker=(-DTARVELO_LINKER=lld); fi

# clang_asan_suite: everything built with clang, warnings as errors, under the address and
# undefined-behaviour sanitizers, and its CTest suite; the same build makes the fuzz targets. Light optimisation (what the
# sanitizers advise) and line tables only (what their reports need): clang's warnings do
# not depend on either. One build for the two checks takes less than half of what a gcc
# sanitizer build and a clang build took apart.
clang_asan_suite() {
  cmake -S . -B build/clang-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" -DTARVELO_WERROR=ON -DTARVELO_TEST_INSTALL=OFF \
    -DTARVELO_SANITIZERS="address;undefined" -DTARVELO_BUILD_FUZZERS=ON "${linker[@]}" >/dev/null &&
    cmake --build build/clang-asan -j "$jobs" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir build/clang-asan -j "$jobs" --output-on-failure --no-tests=error
}

leg setup bash scripts/setup.sh test windows
leg format bash scripts/check_format.sh
# Each test program is built by two of the three builds (the machine may have only two
# cores): the core's unit tests by the clang leg (under the sanitizers) and the Windows leg
# (gcc), the window tests by the clang leg, the command line's tests by all three. The dev
# leg is the gcc build of the programs themselves: their warnings, the command line's
# end-to-end tests, the real program under Xvfb, the install test and the .deb. It is made
# lighter than its preset: no debug information (two fifths of each compile) and light
# optimisation (a fifth less again; still enough for gcc's flow warnings and for the C
# library's buffer checks the .deb is checked for). A later `cmake --preset dev` puts the
# preset's own flags back. The benchmarks are built by the clang leg, which checks their
# warnings.
leg dev suite dev -DTARVELO_BUILD_BENCHMARKS=OFF -DTARVELO_BUILD_CORE_TESTS=OFF -DTARVELO_BUILD_WINDOW_TESTS=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" "${linker[@]}"
leg deb bash packaging/deb_test.sh build/dev
leg clang-asan clang_asan_suite
# The fuzz targets come from the clang leg's build (its library is instrumented for them).
leg fuzz bash scripts/fuzz.sh --quick --build build/clang-asan
leg windows bash scripts/test_windows.sh "$jobs"
# Further legs go here, one line each: leg <name> <command...>

echo
echo "=== Summary"
printf '%s\n' "${results[@]}"
echo "tests: $(count dev); $(count clang-asan); $(count windows)"
if ((${#failed[@]})); then
  echo "Failed:"
  printf '  %s\n' "${failed[@]}"
fi
echo "Logs: $logs/"
((${#failed[@]} == 0))
