#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, address and undefined-behaviour sanitizers) in
# build/fuzz and runs each one for a fixed time, seeded from examples/ and fuzz/corpus/.
#   scripts/fuzz.sh           each target for 60 seconds
#   scripts/fuzz.sh --quick   each target for a few seconds (part of scripts/test.sh)
#   scripts/fuzz.sh --seconds N
#   scripts/fuzz.sh --build DIR   run the targets of a clang build that already has them
#                                 (configured with TARVELO_BUILD_FUZZERS=ON and the
#                                 sanitizers, as the test command's clang leg is)
# The targets run side by side, one per core at most.
# Prints, per target, the inputs executed and the crashes found; fails when any target
# crashed. Crashing inputs are kept in build/fuzz/artifacts/, the grown corpora in
# build/fuzz/corpus/ (reused by the next run).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=60
build=
while (($#)); do
  case "$1" in
    --quick) seconds=5 ;;
    --seconds) seconds="$2"; shift ;;
    --build) build=$(realpath "$2"); shift ;;
    *) echo "uso: scripts/fuzz.sh [--quick | --seconds N] [--build CARPETA]" >&2; exit 2 ;;
  esac
  shift
done

if [[ -n "$build" ]]; then
  [[ -x "$build/fuzz/staff_list_fuzzer" ]] || {
    echo "$build no tiene los objetivos de fuzzing (TARVELO_BUILD_FUZZERS=ON)" >&2
    exit 2
  }
else
  bash scripts/setup.sh test
  build="$root/build/fuzz"
  cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVELO_WERROR=ON \
    -DTARVELO_SANITIZERS="address;undefined" \
    -DTARVELO_BUILD_FUZZERS=ON \
    -DTARVELO_BUILD_TESTS=OFF \
    -DTARVELO_BUILD_GUI=OFF \
    -DTARVELO_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" --target tarvelo_fuzzers -j "$(nproc)"
fi

# Seeds from the sample department, per target. The store and round-trip targets take one
# leading byte that chooses the table's shape, so the store files get one in front.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{staff_list,theoretical_list,practical_list,store_reader,flag_reader,save_round_trip,workbook,workbook_xml}
cp examples/Profes.txt examples/JtpAy1.txt examples/AySeg.txt "$seeds/staff_list/"
cp examples/Teoricas.txt examples/OptNoReg.txt "$seeds/theoretical_list/"
cp examples/Practicas.txt "$seeds/practical_list/"
cp examples/DatosAux/clave*.txt "$seeds/flag_reader/"
for store in examples/DatosAux/Pref*.txt; do
  name=$(basename "$store")
  rows=$(grep -c '' "$store")
  shape=$((rows & 0x3F))
  [[ "$name" == PrefProf.txt ]] && shape=$((shape | 0x40))
  { printf "\\x$(printf %02x "$shape")"; cat "$store"; } >"$seeds/store_reader/$name"
  { printf "\\x$(printf %02x $(((rows - 1) & 0x3F)))"; cat "$store"; } >"$seeds/save_round_trip/$name"
done

# The workbooks beside the tests, whole; and their XML, as workbook_xml_fuzzer takes it.
workbooks=core/entry/testdata/workbooks
cp "$workbooks"/*.xlsx "$workbooks"/*.ods "$seeds/workbook/"
for book in "$workbooks"/*.xlsx; do
  [[ $(stat -c %s "$book") -lt 200000 ]] || continue
  { printf '\x00'; unzip -p "$book" xl/worksheets/sheet1.xml 2>/dev/null; printf '\x00'
    unzip -p "$book" xl/sharedStrings.xml 2>/dev/null; printf '\x00'; unzip -p "$book" xl/styles.xml 2>/dev/null
  } >"$seeds/workbook_xml/$(basename "$book").xml" || true
done
for book in "$workbooks"/*.ods; do
  { printf '\x01'; unzip -p "$book" content.xml; } >"$seeds/workbook_xml/$(basename "$book").xml" || true
done

# The round trip writes real files: keep them in memory when the machine allows it.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
export UBSAN_OPTIONS=print_stacktrace=1

# run_target <target>: fuzzes one target for $seconds; its status in $build/logs/<target>.status.
run_target() {
  local target=$1 corpus="$build/corpus/$1" artifacts="$build/artifacts/$1" log="$build/logs/$1.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  touch "$build/logs/$target.start"
  local status=0
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "fuzz/corpus/$target" "$seeds/$target" >"$log" 2>&1 || status=$?
  echo "$status" >"$build/logs/$target.status"
}

targets=(staff_list theoretical_list practical_list store_reader flag_reader save_round_trip workbook workbook_xml)
cores=$(nproc)
running=0
for target in "${targets[@]}"; do
  if ((running >= cores)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

failed=0
printf '%-26s %12s %8s\n' "objetivo" "entradas" "fallas"
for target in "${targets[@]}"; do
  artifacts="$build/artifacts/$target"
  log="$build/logs/$target.log"
  status=$(cat "$build/logs/$target.status")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  crashes=$(find "$artifacts" -type f -newer "$build/logs/$target.start" | wc -l)
  if ((status != 0)) && ((crashes == 0)); then crashes=1; fi
  printf '%-26s %12s %8s\n' "$target" "${runs:-?}" "$crashes"
  if ((status != 0)); then
    failed=1
    echo "--- $target falló (registro: $log):" >&2
    grep -E 'ERROR|property broken|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
  fi
done
exit "$failed"
