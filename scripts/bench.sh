#!/usr/bin/env bash
# Builds the solver benchmark in Release and runs it: a table of the product's solvers
# against the literal oracles and LEMON at 1, 10 and 100 times the department size.
# Arguments go to the benchmark, e.g. scripts/bench.sh --quick, --instances 5,
# --scales 1,10, --slow-oracles. TARVELO_BENCH_BUILD_DIR chooses
# the build folder (default build/bench).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test
build=${TARVELO_BENCH_BUILD_DIR:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_GUI=OFF \
  -DTARVELO_BUILD_TESTS=ON -DTARVELO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target tarvelo_bench -j "$(nproc)"
"$build/bench/tarvelo_bench" "$@"
