# What the command benchmarks share (sourced, not run): the Release build of the command
# line and the folder maker, and timing a whole process.
#
# bench_options DEFAULT_SIZES "$@": reads the options every size-and-category benchmark takes,
# -n RUNS, -s SIZES and -c CATEGORIES, into $runs (3), $sizes and $categories (all three).
bench_options() {
  runs=3
  sizes=$1
  categories="Prof JtpAy1 AySeg"
  shift
  local option OPTIND=1
  while getopts "n:s:c:" option; do
    case $option in
      n) runs=$OPTARG ;;
      s) sizes=$OPTARG ;;
      c) categories=$OPTARG ;;
      *) echo "usage: $0 [-n RUNS] [-s SIZES] [-c CATEGORIES]" >&2; exit 2 ;;
    esac
  done
}

# bench_build TARGET...: builds in build/bench (or TARVELO_BENCH_BUILD_DIR) on
# TARVELO_BENCH_JOBS cores (all by default) and sets $build and $cli.
bench_build() {
  build=${TARVELO_BENCH_BUILD_DIR:-build/bench}
  local jobs=${TARVELO_BENCH_JOBS:-$(nproc)}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_GUI=OFF \
    -DTARVELO_BUILD_TESTS=ON -DTARVELO_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build "$build" --target "$@" -j "$jobs" >/dev/null
  cli="$build/cli/tarvelo-cli"
}

# Microseconds of one command, the median of $runs runs, its output thrown away. Exit 1 (a
# sheet with problems, a refusal that the figure still times) is accepted.
measure() {
  local samples=()
  for ((run = 0; run < runs; run++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || [[ $? == 1 ]]
    end=$(date +%s%N)
    samples+=("$(((end - start) / 1000))")
  done
  printf '%s\n' "${samples[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

seconds() { awk -v us="$1" 'BEGIN { printf "%.3f", us / 1e6 }'; }

# ratio A B [DECIMALS]: A / B with DECIMALS (2) decimals, "-" when B is 0.
ratio() {
  awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { if (b > 0) printf "%.*f", d, a / b; else printf "-" }'
}

# make_department FOLDER SIZE: the sample department (SIZE 1) or tarvelo_make_department's of
# SIZE into FOLDER. \pre bench_build made $build.
make_department() {
  if [[ $2 == 1 ]]; then
    cp -r examples "$1"
  else
    "$build/bench/tarvelo_make_department" "$1" "$2"
  fi
}
