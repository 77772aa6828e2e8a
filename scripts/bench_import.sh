#!/usr/bin/env bash
# How `tarvelo-cli importar` grows with the sheet, whole process: on folders of ROWS JtpAy1
# members (tarvelo_make_department, 40 per scale step), the median wall time of `exportar`
# (the yardstick), of `importar` of that export unchanged (nothing to change), and of
# `importar` of sheets in which every name is a near miss: «Jefe de trabajo N» (a word
# short, found by its words) and «Jefa de trabajos N» (a typing mistake, found by edit
# distance). Each with its ratio to `exportar`. Builds in Release (build/bench, or
# TARVELO_BENCH_BUILD_DIR; TARVELO_BENCH_JOBS cores, all by default).
#
# Usage: scripts/bench_import.sh [-n RUNS] [-r "800 8000"]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
rows="800 8000"
while getopts "n:r:" option; do
  case $option in
    n) runs=$OPTARG ;;
    r) rows=$OPTARG ;;
    *) echo "usage: $0 [-n RUNS] [-r ROWS]" >&2; exit 2 ;;
  esac
done

. scripts/bench_common.sh
bench_build tarvelo-cli tarvelo_make_department

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT


echo "| rows | exportar: s | importar unchanged: s | ratio | near miss by words: s | ratio |" \
  "near miss by a typing mistake: s | ratio |"
echo "|---|---|---|---|---|---|---|---|"
for count in $rows; do
  folder="$work/$count"
  "$build/bench/tarvelo_make_department" "$folder" "$((count / 40))"
  sheet="$work/$count.csv"
  "$cli" exportar JtpAy1 --folder "$folder" "$sheet" >/dev/null
  sed 's/^Jefe de trabajos /Jefe de trabajo /' "$sheet" >"$work/$count-words.csv"
  sed 's/^Jefe de trabajos /Jefa de trabajos /' "$sheet" >"$work/$count-typo.csv"
  export_us=$(measure "$cli" exportar JtpAy1 --folder "$folder" "$work/again.csv")
  same_us=$(measure "$cli" importar JtpAy1 --folder "$folder" "$sheet")
  words_us=$(measure "$cli" importar JtpAy1 --folder "$folder" "$work/$count-words.csv")
  typo_us=$(measure "$cli" importar JtpAy1 --folder "$folder" "$work/$count-typo.csv")
  echo "| $count | $(seconds "$export_us") | $(seconds "$same_us") | $(ratio "$same_us" "$export_us" 1) |" \
    "$(seconds "$words_us") | $(ratio "$words_us" "$export_us" 1) |" \
    "$(seconds "$typo_us") | $(ratio "$typo_us" "$export_us" 1) |"
done
echo
echo "Median of $runs runs each, whole process (wall time); $(nproc) processors."
