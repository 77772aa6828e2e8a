#!/usr/bin/env bash
# Starts the built program in a real X window under Xvfb (xcb platform) from a copy of a
# data folder, finds the menu by its title, chooses "Distribución de Profesores", presses
# "CARGAR DATOS" and checks that the professors' window appears and the menu is gone;
# then presses "SALVAR DATOS CARGADOS Y SALIR" and checks that the program ends at once,
# with the saved rows copied through unchanged.
#   run_under_xvfb_test.sh <tarvelo program> <data folder>
# Exit 0: passed; 1: failed; 77: skipped (Xvfb or xdotool missing).
set -euo pipefail
program=$(realpath "$1") data=$(realpath "$2")
source "$(dirname "$0")/xvfb_common.sh"
require_x_tools

stage=$(stage_program "$program" "$data")
remove_on_exit "$stage"

start_xvfb
start_program "$stage"
menu=$(find_window '^Tarvelo$') || fail "no window titled Tarvelo appeared"
echo "menu window $menu: $(xdotool getwindowgeometry "$menu" | tr '\n' ' ')"

entry=$(open_professors_window "$menu") || fail "the professors' window did not appear"
echo "entry window $entry: $(xdotool getwindowgeometry "$entry" | tr '\n' ' ')"
[[ "$(xdotool getwindowname "$entry")" == "Distribución de Profesores" ]] || fail "wrong caption"
geometry=$(xdotool getwindowgeometry "$entry")
# The form's 600 x 643, and the member panel of 300 on its right.
[[ "$geometry" == *"Geometry: 900x643"* ]] || fail "client size is not 600 x 643 and 300 for the members: $geometry"
if xdotool search --onlyvisible --name '^Tarvelo$' >/dev/null 2>&1; then
  fail "the menu is still visible"
fi
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended"

# Nothing was recorded, so the save reloads the store and writes it back byte for byte.
save_and_exit "$entry" || fail "the program did not end after saving"
expect_clean_exit
cmp -s "$data/DatosAux/PrefProf.txt" "$stage/DatosAux/PrefProf.txt" || fail "the store changed"
[[ "$(od -An -tx1 "$stage/DatosAux/claveprof.txt" | tr -d ' \n')" == "2031200d0a" ]] || fail "flag is not 1"
[[ -f "$stage/PrefProf.txt" ]] || fail "no listing was written"
echo "PASS"
