#!/usr/bin/env bash
# Takes a screenshot of each of the program's windows under Xvfb (needs xvfb, xdotool and
# imagemagick: scripts/setup.sh --extras): Form1.png to Form4.png in the folder given, and
# each pane of the professors' results window after a generate: Resultado-Distribucion.png,
# Resultado-Docentes.png, Resultado-Resumen.png, Resultado-PorQue.png, Resultado-Cambios.png;
# and the professors' window on a 1366 x 768 screen at 100, 125 and 150 % (Form2-100.png,
# Form2-125.png, Form2-150.png), opened with the keyboard.
#   app/tests/take_screenshots.sh build/dev/app/tarvelo examples /tmp/shots
set -euo pipefail
program=$(realpath "$1") data=$(realpath "$2") out=$3
mkdir -p "$out"
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT

shoot() {  # shoot <option y> <entry title> <file>
  local stage menu entry
  stage=$(stage_program "$program" "$data")
  start_program "$stage"
  menu=$(find_window '^Tarvelo$')
  sleep 0.5
  if [[ -z "${1}" ]]; then
    import -window "$menu" "$out/$3"
  else
    click_on_menu "$menu" 140 "$1"
    click_on_menu "$menu" 256 256
    entry=$(find_window "$2")
    sleep 0.5
    import -window "$entry" "$out/$3"
  fi
  kill "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  rm -rf "$stage"
}

shoot "" "" Form1.png
shoot 128 'Distribuci.+n de Profesores$' Form2.png
shoot 160 'Distribuci.+n de JTP y Ayudantes de Primera$' Form3.png
shoot 196 'Distribuci.+n de Ayudantes de Segunda$' Form4.png
# The results window: GENERAR DISTRIBUCION at (345, 585), the message accepted with Return.
# Generated twice, the first professor's turns set to 0 in between (back to the menu with
# Alt+V), so that «Cambios» has something to show; then each pane with Alt and its letter.
generate_professors() {  # generate_professors <menu>; prints the results window
  local entry box
  click_on_menu "$1" 140 128
  click_on_menu "$1" 256 256
  entry=$(find_window 'Distribuci.+n de Profesores$')
  sleep 0.5
  click_at "$entry" 429 600
  sleep 1
  box=$(xdotool search --onlyvisible --name '^Tarvelo$' | head -n1)
  xdotool windowfocus --sync "$box"
  xdotool key Return
  find_window '^Resultado: '
}
results_shots() {
  local stage menu results pane
  stage=$(stage_program "$program" "$data")
  start_program "$stage"
  menu=$(find_window '^Tarvelo$')
  sleep 0.5
  results=$(generate_professors "$menu")
  sleep 0.5
  xdotool windowfocus --sync "$results" 2>/dev/null || true
  xdotool key alt+v
  menu=$(find_window '^Tarvelo$')
  sed -i '1s/^[0-9]*,/0,/' "$stage/DatosAux/PrefProf.txt"
  sleep 0.5
  results=$(generate_professors "$menu")
  sleep 0.8
  for pane in d:Distribucion o:Docentes r:Resumen q:PorQue b:Cambios; do
    xdotool windowfocus --sync "$results" 2>/dev/null || true
    xdotool key "alt+${pane%%:*}"
    sleep 0.5
    import -window "$results" "$out/Resultado-${pane#*:}.png"
  done
  kill "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  rm -rf "$stage"
}
results_shots

# The professors' window at each scale, on a laptop's screen.
kill "$XVFB_PID" 2>/dev/null || true
XVFB_SCREEN=1366x768x24 start_xvfb
for scale in 100:1 125:1.25 150:1.5; do
  stage=$(stage_program "$program" "$data")
  QT_SCALE_FACTOR=${scale#*:} start_program "$stage"
  menu=$(find_window '^Tarvelo$')
  sleep 0.5
  xdotool windowfocus --sync "$menu" 2>/dev/null || true
  xdotool key --delay 80 Tab Down Up shift+Tab Return
  entry=$(find_window 'Distribuci.+n de Profesores$')
  sleep 0.8
  import -window "$entry" "$out/Form2-${scale%%:*}.png"
  kill "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  rm -rf "$stage"
done
echo "Screenshots in $out"
