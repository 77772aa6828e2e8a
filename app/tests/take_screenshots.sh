#!/usr/bin/env bash
# Takes a screenshot of each of the program's windows under Xvfb (needs xvfb, xdotool and
# imagemagick: scripts/setup.sh --extras): Form1.png to Form4.png in the folder given, and
# each pane of the professors' results window after a generate: Resultado-Distribucion.png,
# Resultado-Docentes.png, Resultado-Resumen.png, Resultado-PorQue.png, Resultado-Cambios.png.
#   app/tests/take_screenshots.sh build/dev/app/tarvelo examples /tmp/shots
# With CLERK_HOME set, each shot works in "$CLERK_HOME/Tarvelo" (emptied first), the program's
# home and settings there too, so that the pictures show a clerk's folder and not a temporary
# one (scripts/guide_pictures.sh sets it to a home folder of its own).
set -euo pipefail
program=$(realpath "$1") data=$(realpath "$2") out=$(realpath -m "$3")
mkdir -p "$out"
source "$(dirname "$0")/xvfb_common.sh"
start_xvfb
trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
if [[ -n "${CLERK_HOME:-}" ]]; then
  export HOME=$CLERK_HOME XDG_CONFIG_HOME=$CLERK_HOME/.config
  stage_program() {  # the department, and the program beside it, in the clerk's folder
    local stage=$CLERK_HOME/Tarvelo
    rm -rf "$stage" "$XDG_CONFIG_HOME" && mkdir -p "$stage"
    cp -r "$2"/. "$stage"/
    cp "$1" "$stage/tarvelo"
    echo "$stage"
  }
fi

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
# The first distribution's panes, then «Cambios» after a second one, the first professor's
# turns set to 0 in between (the guide says so).
results_shots() {
  local stage menu results pane
  stage=$(stage_program "$program" "$data")
  start_program "$stage"
  menu=$(find_window '^Tarvelo$')
  sleep 0.5
  results=$(generate_professors "$menu")
  sleep 0.8
  for pane in d:Distribucion o:Docentes r:Resumen q:PorQue; do
    xdotool windowfocus --sync "$results" 2>/dev/null || true
    xdotool key "alt+${pane%%:*}"
    sleep 0.5
    import -window "$results" "$out/Resultado-${pane#*:}.png"
  done
  xdotool windowfocus --sync "$results" 2>/dev/null || true
  xdotool key alt+v
  menu=$(find_window '^Tarvelo$')
  sed -i '1s/^[0-9]*,/0,/' "$stage/DatosAux/PrefProf.txt"
  sleep 0.5
  results=$(generate_professors "$menu")
  sleep 0.8
  xdotool windowfocus --sync "$results" 2>/dev/null || true
  xdotool key alt+b
  sleep 0.5
  import -window "$results" "$out/Resultado-Cambios.png"
  kill "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  rm -rf "$stage"
}
results_shots
echo "Screenshots in $out"
