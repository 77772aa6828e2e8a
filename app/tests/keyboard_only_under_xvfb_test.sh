#!/usr/bin/env bash
# The built program under Xvfb on a 1366 x 768 screen, driven by the keyboard alone from a
# copy of a data folder: in the menu Tab to the options, the arrow keys choose «Distribución
# de Profesores», Shift+Tab back to «CARGAR DATOS» and Enter; in the entry window (the focus
# on the staff selector) the first letters of a member, Enter to the turns box, a new count,
# Alt+C records it, Alt+G saves and generates, Enter closes the completion message. The store
# must hold the member's saved options with the new turns, and the report must be written.
#   keyboard_only_under_xvfb_test.sh <tarvelo program> <data folder>
# Exit 0: passed; 1: failed; 77: skipped (Xvfb or xdotool missing).
set -euo pipefail
program=$(realpath "$1") data=$(realpath "$2")
source "$(dirname "$0")/xvfb_common.sh"
require_x_tools

stage=$(stage_program "$program" "$data")
remove_on_exit "$stage"
XVFB_SCREEN=1366x768x24 start_xvfb
start_program "$stage"
menu=$(find_window '^Tarvelo$') || fail "no window titled Tarvelo appeared"

keys() {  # keys <window> <xdotool key arguments...>
  local window=$1
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --delay 80 "$@"
}
sleep 0.5
keys "$menu" Tab Down Up shift+Tab Return
entry=$(find_window 'Distribuci.+n de Profesores$') || fail "the professors' window did not appear"
sleep 0.8
# «Aguirre Héctor», the second professor: saved with 1 turn and options 4 and 5.
xdotool windowfocus --sync "$entry" 2>/dev/null || true
xdotool type --delay 60 "Ag"
keys "$entry" Return ctrl+a 3 alt+c
sleep 0.8
keys "$entry" alt+g
box=""
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name '^Tarvelo$' 2>/dev/null | head -n1 || true)
  [[ -n "$box" ]] && break
  sleep 0.1
done
[[ -n "$box" ]] || fail "no completion message"
keys "$box" Return
find_window '^Resultado: ' >/dev/null || fail "the results window did not appear"

[[ "$(sed -n 2p "$stage/DatosAux/PrefProf.txt")" == $'3,4,5,0,0,0\r' ]] ||
  fail "the store's second row is $(sed -n 2p "$stage/DatosAux/PrefProf.txt" | od -c | head -1)"
diff <(sed 2d "$data/DatosAux/PrefProf.txt") <(sed 2d "$stage/DatosAux/PrefProf.txt") >/dev/null ||
  fail "another row of the store changed"
[[ -s "$stage/DistProf.txt" ]] || fail "no report was written"
echo "PASS"
