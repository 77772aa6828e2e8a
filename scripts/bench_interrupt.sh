#!/usr/bin/env bash
# How soon Ctrl+C stops `tarvelo-cli generar` on a loaded machine, at the largest lists the
# files allow (tarvelo_make_department max: 32,767 members per category, 20,000 courses).
# The command runs pinned to one core that BUSY endless loops share with it (1: as when
# every core of the machine is busy; 4: a much heavier load); SIGINT, what Ctrl+C sends,
# comes at offsets through the whole run, on a fresh copy of the folder each time. Prints,
# per category, the time from the signal to the end of the program at each offset with its
# exit status (130: stopped; 0: it had passed the point of no return and finished), and the
# longest. Builds in Release (build/bench, or TARVELO_BENCH_BUILD_DIR).
#
# Usage: scripts/bench_interrupt.sh [BUSY [CORE [CATEGORY...]]]
#   BUSY 1 by default, CORE the machine's last, every category
set -euo pipefail
cd "$(dirname "$0")/.."

busy=${1:-1}
core=${2:-$(($(nproc) - 1))}
categories=${*:3}
categories=${categories:-Prof JtpAy1 AySeg}

. scripts/bench_common.sh
bench_build tarvelo-cli tarvelo_make_department  # $build, $cli

work=$(mktemp -d)
loads=()
stop_loads() {
  ((${#loads[@]} == 0)) || kill "${loads[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_loads EXIT
"$build/bench/tarvelo_make_department" "$work/max" max
for ((i = 0; i < busy; i++)); do
  taskset -c "$core" sh -c 'while :; do :; done' &
  loads+=($!)
done

echo "Ctrl+C during tarvelo-cli generar at the largest lists, core $core shared with $busy busy loop(s):"
for category in $categories; do
  # The run's length under this load, to spread the offsets over it.
  rm -rf "$work/copy" && cp -r "$work/max" "$work/copy"
  start=$(date +%s%N)
  taskset -c "$core" "$cli" generar "$category" --carpeta "$work/copy" >/dev/null 2>&1
  whole_ms=$((($(date +%s%N) - start) / 1000000))
  longest=0 line=""
  for step in 1 2 3 4 5 6 7 8 9; do
    offset_ms=$((whole_ms * step / 10))
    rm -rf "$work/copy" && cp -r "$work/max" "$work/copy"
    taskset -c "$core" "$cli" generar "$category" --carpeta "$work/copy" >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $((offset_ms / 1000)) $((offset_ms % 1000)))"
    sent=$(date +%s%N)
    kill -INT "$pid" 2>/dev/null || true
    status=0
    wait "$pid" || status=$?
    stopped_ms=$((($(date +%s%N) - sent) / 1000000))
    ((stopped_ms > longest)) && longest=$stopped_ms
    line+=" ${offset_ms}ms:${stopped_ms}ms($status)"
  done
  echo "  $category (whole run ${whole_ms} ms); at offset:stopped after(exit status):$line"
  echo "  $category: longest ${longest} ms from Ctrl+C to the end"
done
