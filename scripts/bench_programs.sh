# Sourced by the benchmarks that run whole programs on generated departments: builds
# tarvelo-cli and tarvelo_make_department in Release, in build/bench (or
# TARVELO_BENCH_BUILD_DIR) with TARVELO_BENCH_JOBS jobs (all cores by default), and sets
# $build and $cli.
build=${TARVELO_BENCH_BUILD_DIR:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_GUI=OFF \
  -DTARVELO_BUILD_TESTS=ON -DTARVELO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target tarvelo-cli tarvelo_make_department -j "${TARVELO_BENCH_JOBS:-$(nproc)}" >/dev/null
cli="$build/cli/tarvelo-cli"
