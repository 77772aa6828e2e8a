#!/usr/bin/env bash
# Starts the built program in a real X window under Xvfb from a copy of a data folder (for
# a Windows build, the Windows program under wine), opens "Distribución de Profesores",
# presses "GENERAR DISTRIBUCION" with nothing recorded, accepts the completion message,
# checks that the results window opens, goes back to the menu with «Volver al menú» (Alt+V),
# opens the professors again and saves and exits; then checks that the program ended
# cleanly and that the folder holds exactly the reference files: the report as checked in
# for the command line, every other file as it was.
#   generate_under_xvfb_test.sh <tarvelo program> <data folder> <reference DistProf.txt>
# Exit 0: passed; 1: failed; 77: skipped (Xvfb or xdotool missing).
set -euo pipefail
program=$(realpath "$1") data=$(realpath "$2") reference=$(realpath "$3")
source "$(dirname "$0")/xvfb_common.sh"
require_x_tools

stage=$(stage_program "$program" "$data")
remove_on_exit "$stage"

start_xvfb
start_program "$stage"
menu=$(find_window '^Tarvelo$') || fail "no window titled Tarvelo appeared"
entry=$(open_professors_window "$menu") || fail "the professors' window did not appear"

# GENERAR DISTRIBUCION sits at (345, 585), 168 x 31.
sleep 0.3
click_at "$entry" 429 600
done_box=""
for _ in $(seq 300); do
  done_box=$(xdotool search --onlyvisible --name '^Tarvelo$' 2>/dev/null | grep -v "^$menu\$" | head -n1 || true)
  [[ -n "$done_box" ]] && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended without its completion message"
  sleep 0.1
done
[[ -n "$done_box" ]] || fail "no completion message appeared"
sleep 0.3
# No window manager gives the focus: it is set by hand, and Return presses "Aceptar".
xdotool windowfocus --sync "$done_box"
xdotool key Return
results=$(find_window '^Resultado: Distribuci.+n de Profesores$') || fail "the results window did not appear"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended instead of showing the results"
back=""
for _ in 1 2 3; do
  sleep 0.3
  xdotool windowfocus --sync "$results" 2>/dev/null || true
  xdotool key alt+v
  back=$(find_window '^Tarvelo$') && break
done
[[ -n "$back" ]] || fail "«Volver al menú» did not bring the menu back"
entry=$(open_professors_window "$back") || fail "the professors' window did not open a second time"
save_and_exit "$entry" || fail "the program did not end after saving"
expect_clean_exit

cmp "$reference" "$stage/DistProf.txt" || fail "the report differs from the reference"
while IFS= read -r file; do
  cmp "$data/$file" "$stage/$file" || fail "$file changed"
done < <(cd "$data" && find . -type f | sed 's|^\./||')
echo "PASS"
