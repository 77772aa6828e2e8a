#!/usr/bin/env bash
# How the commands grow with the department, whole process: for the sample department (1x),
# folders of 10, 100 and 320 times its size and the largest the lists allow (32,767 staff per
# category, 20,000 courses; tarvelo_make_department), the median wall time of
#   - `generar` against `revisar` of the same folder (the rows saved once, so that a reading
#     places them by name and re-maps the courses);
#   - `cambios` against `resumen`, after a second `generar` in which one member's turns
#     changed (an import of a one-row sheet);
#   - `importar` (a preview) of a sheet whose every name is a near miss, against `exportar`:
#     «Jefa de trabajos N» (a typing mistake) and «Jefe de trabajo N» (a word short), JtpAy1;
#   - `explicar` of everyone on one processor and on six (taskset), and the speed-up;
#   - `importar` of a folder of one sheet a member (2,000 of them), against `exportar`;
# each with its ratio. Builds in Release (build/bench, or TARVELO_BENCH_BUILD_DIR;
# TARVELO_BENCH_JOBS cores, all by default).
#
# Usage: scripts/bench_commands.sh [-n RUNS] [-s "1 10 100 320 max"] [-c "Prof JtpAy1 AySeg"]
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/bench_common.sh
bench_options "1 10 100 320 max" "$@"
bench_build tarvelo-cli tarvelo_make_department

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

label() { [[ $1 == max ]] && echo "max" || echo "${1}x"; }

# The data folder of a size, each category generated twice with one member changed in
# between, so that `cambios` has something to say.
folder_of() {
  local folder="$work/$1"
  if [[ ! -d $folder ]]; then
    make_department "$folder" "$1"
    for category in Prof JtpAy1 AySeg; do
      "$cli" generar "$category" --folder "$folder" >/dev/null 2>&1
      "$cli" exportar "$category" --folder "$folder" "$work/sheet.csv" >/dev/null 2>&1
      # The first member with another number of turns.
      head -n 2 "$work/sheet.csv" |
        awk -F';' 'BEGIN { OFS = ";" } NR == 2 { $2 = ($2 == "1" ? "2" : "1") } { print }' >"$work/one.csv"
      "$cli" importar "$category" --folder "$folder" "$work/one.csv" --aplicar >/dev/null 2>&1 || true
      "$cli" generar "$category" --folder "$folder" >/dev/null 2>&1
    done
  fi
  echo "$folder"
}

echo "| size | category | generar: s | revisar: s | generar / revisar | cambios: s | resumen: s |" \
  "cambios / resumen | explicar everyone, 1 core: s | 6 cores: s | speed-up |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for size in $sizes; do
  folder=$(folder_of "$size")
  for category in $categories; do
    generate_us=$(measure "$cli" generar "$category" --folder "$folder")
    check_us=$(measure "$cli" revisar "$category" --folder "$folder")
    changes_us=$(measure "$cli" cambios "$category" --folder "$folder")
    summary_us=$(measure "$cli" resumen "$category" --folder "$folder")
    one_us=$(measure taskset -c 0 "$cli" explicar "$category" --folder "$folder")
    six_us=$(measure taskset -c 0-5 "$cli" explicar "$category" --folder "$folder")
    echo "| $(label "$size") | $category | $(seconds "$generate_us") | $(seconds "$check_us") |" \
      "$(ratio "$generate_us" "$check_us") | $(seconds "$changes_us") | $(seconds "$summary_us") |" \
      "$(ratio "$changes_us" "$summary_us") | $(seconds "$one_us") | $(seconds "$six_us") |" \
      "$(ratio "$one_us" "$six_us") |"
  done
done

echo
echo "| size | exportar JtpAy1: s | importar, a typing mistake in every name: s | ratio |" \
  "importar, a word short in every name: s | ratio |"
echo "|---|---|---|---|---|---|"
for size in $sizes; do
  [[ $size == 1 ]] && continue  # the sample's names are not «Jefe de trabajos N»
  folder=$(folder_of "$size")
  "$cli" exportar JtpAy1 --folder "$folder" "$work/jtp.csv" >/dev/null
  sed 's/^Jefe de trabajos /Jefa de trabajos /' "$work/jtp.csv" >"$work/typo.csv"
  sed 's/^Jefe de trabajos /Jefe de trabajo /' "$work/jtp.csv" >"$work/words.csv"
  export_us=$(measure "$cli" exportar JtpAy1 --folder "$folder" "$work/again.csv")
  typo_us=$(measure "$cli" importar JtpAy1 --folder "$folder" "$work/typo.csv")
  words_us=$(measure "$cli" importar JtpAy1 --folder "$folder" "$work/words.csv")
  echo "| $(label "$size") | $(seconds "$export_us") | $(seconds "$typo_us") | $(ratio "$typo_us" "$export_us") |" \
    "$(seconds "$words_us") | $(ratio "$words_us" "$export_us") |"
done

# A folder of one sheet a member, as «Pedir preferencias…» writes them: the first 2,000
# members of JtpAy1, each in a file of its own, read as one import.
echo
echo "| size | exportar JtpAy1: s | importar, a folder of 2,000 one-member sheets: s | ratio |"
echo "|---|---|---|---|"
for size in $sizes; do
  [[ $size == 1 || $size == 10 ]] && continue  # fewer members than sheets
  folder=$(folder_of "$size")
  "$cli" exportar JtpAy1 --folder "$folder" "$work/jtp.csv" >/dev/null
  rm -rf "$work/sheets" && mkdir "$work/sheets"
  awk -v dir="$work/sheets" 'NR == 1 { header = $0; next }
    NR <= 2001 {
      file = sprintf("%s/hoja%05d.csv", dir, NR - 1)
      print header > file
      print $0 > file
      close(file)
    }' "$work/jtp.csv"
  export_us=$(measure "$cli" exportar JtpAy1 --folder "$folder" "$work/again.csv")
  sheets_us=$(measure "$cli" importar JtpAy1 --folder "$folder" "$work/sheets")
  echo "| $(label "$size") | $(seconds "$export_us") | $(seconds "$sheets_us") | $(ratio "$sheets_us" "$export_us") |"
done
echo
echo "Median of $runs runs each, whole process (wall time); $(nproc) processors; load average $(cut -d' ' -f1 /proc/loadavg)."
