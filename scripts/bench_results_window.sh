#!/usr/bin/env bash
# The results window at the lists' limit (32,767 members per category, 20,000 courses),
# offscreen, in Release: for each category, the window opened after a generate and each step
# a clerk takes in it, with the longest the main thread is held (bench/results_window_bench.cpp).
# Two rounds on the same folder: the first generate has no distribution before it, the
# second has the first's, which «Cambios» compares. Builds in build/bench-gui (or
# TARVELO_BENCH_GUI_BUILD_DIR); the department goes to a temporary folder.
#
# Usage: scripts/bench_results_window.sh [-c "Prof JtpAy1 AySeg"] [-s max|crowded|SCALE]
set -euo pipefail
cd "$(dirname "$0")/.."

categories="Prof JtpAy1 AySeg"
size=max
while getopts "c:s:" option; do
  case $option in
    c) categories=$OPTARG ;;
    s) size=$OPTARG ;;
    *) echo "usage: $0 [-c CATEGORIES] [-s SIZE]" >&2; exit 2 ;;
  esac
done

build=${TARVELO_BENCH_GUI_BUILD_DIR:-build/bench-gui}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_GUI=ON \
  -DTARVELO_BUILD_TESTS=ON -DTARVELO_BUILD_WINDOW_TESTS=OFF -DTARVELO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target results_window_bench tarvelo_make_department -j 4 >/dev/null

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$build/bench/tarvelo_make_department" "$folder" "$size"
status=0
for round in "sin distribución anterior" "con la distribución anterior"; do
  echo "== $round"
  for category in $categories; do
    QT_QPA_PLATFORM=offscreen "$build/bench/results_window_bench" "$folder" "$category" 2>/dev/null || status=1
  done
done
exit $status
