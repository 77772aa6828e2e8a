#!/usr/bin/env bash
# How `tarvelo-cli explain` grows with the department, whole process: for the sample
# department (1x), folders of 10 and 100 times its size and the largest the lists allow
# (32,767 staff per category, 20,000 courses), and "crowded" (the largest lists, most
# assistants wanting the same five courses), the median wall time and peak memory of
# `explain CATEGORY NAME` (the list's first member), `explain CATEGORY` (everyone who missed
# their first choice) and `summary CATEGORY` on the same folder, the yardstick; then the
# ratios to summary and to the sample. Builds in Release (build/bench, or
# TARVELO_BENCH_BUILD_DIR).
#
# Usage: scripts/bench_explain.sh [-n RUNS] [-s "1 10 100 max crowded"] [-c "Prof JtpAy1 AySeg"]
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/bench_common.sh
bench_options "1 10 100 max crowded" "$@"
bench_build tarvelo-cli tarvelo_make_department  # $build, $cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

folder_of() {  # the data folder of a size, made on first use
  local folder="$work/$1"
  [[ -d $folder ]] || make_department "$folder" "$1"
  echo "$folder"
}

staff_file() {
  case $1 in Prof) echo Profes.txt ;; *) echo "$1.txt" ;; esac
}

# "seconds peak_kB" of one command, the median of $runs runs (by time; memory of that run).
measure() {
  local samples=()
  for ((run = 0; run < runs; run++)); do
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
      echo "failed: $*" >&2
      cat "$work/err" >&2
      exit 1
    }
    end=$(date +%s%N)
    samples+=("$(( (end - start) / 1000 )) $(tail -n 1 "$work/time")")
  done
  printf '%s\n' "${samples[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

megabytes() { awk -v kb="$1" 'BEGIN { printf "%.0f", kb / 1024 }'; }

echo "| size | category | staff | explain one: s | MB | explain everyone: s | MB | summary: s | MB |" \
  "one / summary | everyone / summary | everyone / sample's |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
declare -A sample_everyone
for size in $sizes; do
  folder=$(folder_of "$size")
  for category in $categories; do
    list="$folder/$(staff_file "$category")"
    staff=$(grep -c '' "$list")
    name=$(head -n 1 "$list" | tr -d '\r' | iconv -f WINDOWS-1252 -t UTF-8 | sed 's/^"\(.*\)"$/\1/; s/""/"/g')
    read -r one_us one_kb < <(measure "$cli" explain "$category" "$name" --folder "$folder")
    read -r all_us all_kb < <(measure "$cli" explain "$category" --folder "$folder")
    read -r sum_us sum_kb < <(measure "$cli" summary "$category" --folder "$folder")
    [[ $size == 1 ]] && sample_everyone[$category]=$all_us
    echo "| $([[ $size == max || $size == crowded ]] && echo "$size" || echo "${size}x") | $category | $staff | $(seconds "$one_us") | $(megabytes "$one_kb") |" \
      "$(seconds "$all_us") | $(megabytes "$all_kb") | $(seconds "$sum_us") | $(megabytes "$sum_kb") |" \
      "$(ratio "$one_us" "$sum_us" 1) | $(ratio "$all_us" "$sum_us" 1) |" \
      "$(ratio "$all_us" "${sample_everyone[$category]:-0}" 1) |"
  done
done
echo
echo "Median of $runs runs each, whole process (wall time and peak resident memory); $(nproc) processors."
