#!/usr/bin/env bash
# Takes a screenshot of each of the program's windows under Xvfb (needs xvfb, xdotool and
# imagemagick: scripts/setup.sh --extras): Form1.png to Form4.png in the folder given, each
# pane of the professors' results window after a generate: Resultado-Distribucion.png,
# Resultado-Docentes.png, Resultado-Resumen.png, Resultado-PorQue.png, Resultado-Cambios.png;
# then the menu's windows: Historial.png, ImportarPlanilla.png, AcercaDe.png, the chooser
# of an installed program that has no data folder yet, ElegirCarpeta.png; and the
# professors' window on a 1366 x 768 screen at 100, 125 and 150 % (Form2-100.png,
# Form2-125.png, Form2-150.png), opened with the keyboard.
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
  xdotool windowfocus --sync "$results" 2>/dev/null || true
  xdotool key alt+v
  menu=$(find_window '^Tarvelo$')
  menu_shots "$menu"
  kill "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  rm -rf "$stage"
}

# A visible window whose title matches $1 other than the window $2, waiting for it.
other_window() {
  local id tries=0
  while ((tries < 100)); do
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [[ "$id" != "$2" ]] && { echo "$id"; return 0; }
    done
    sleep 0.1
    tries=$((tries + 1))
  done
  return 1
}

# The menu bar's command $2 (its place in the menu $3, from 0) on the menu window $1.
menu_command() {
  local menu=$1 bar=$2 place=$3 _
  xdotool windowfocus --sync "$menu" 2>/dev/null || true
  xdotool key "alt+$bar"
  sleep 0.3
  for _ in $(seq "$place"); do xdotool key Down; done
  xdotool key Return
}

# «Historial…» after the saves of two generates, «Importar planilla…» with a sheet from the
# clerk's documents, «Acerca de Tarvelo».
menu_shots() {
  local menu=$1 window files sheet
  menu_command "$menu" a 2
  window=$(find_window '^Historial de los datos guardados$')
  sleep 0.5
  import -window "$window" "$out/Historial.png"
  xdotool key Escape
  files=${CLERK_HOME:+$CLERK_HOME/Documentos}
  files=${files:-$(mktemp -d)}
  mkdir -p "$files"
  sheet=$files/formulario.csv
  printf 'Docente;Turnos;Opción 1;Opción 2;Opción 3;Opción 4;Optativa\r\nAcosta Natalia;3;Análisis Matemático I;;;;\r\nAguirre Héctor;1;Física II;Física I;;;\r\n' >"$sheet"
  sleep 0.3
  menu_command "$menu" a 3
  window=$(find_window '^Importar planilla$')
  sleep 0.5
  # «Elegir archivos...», the button after the category's selector, which has the focus.
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key Tab space
  find_window '^Elija la planilla a importar' >/dev/null
  sleep 0.5
  xdotool type --delay 20 "$sheet"
  xdotool key Return
  sleep 1
  import -window "$window" "$out/ImportarPlanilla.png"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key Escape
  [[ -n "${CLERK_HOME:-}" ]] || rm -rf "$files"
  sleep 0.3
  menu_command "$menu" y 1
  window=$(other_window '^Tarvelo$' "$menu")
  sleep 0.5
  import -window "$window" "$out/AcercaDe.png"
  xdotool key Return
}

# An installed program (its sample beside it, as the packages lay it out) started for the
# first time: it asks for the data folder.
chooser_shot() {
  local base chooser
  if [[ -n "${CLERK_HOME:-}" ]]; then
    base=$CLERK_HOME/.programa
    rm -rf "$CLERK_HOME/Tarvelo" "$XDG_CONFIG_HOME"
  else
    base=$(mktemp -d)
  fi
  mkdir -p "$base/ejemplo"
  cp -r "$data"/. "$base/ejemplo/"
  cp "$program" "$base/tarvelo"
  QT_QPA_PLATFORM=xcb "$base/tarvelo" >"$base/program.log" 2>&1 &
  PROGRAM_PID=$!
  chooser=$(find_window '^Tarvelo$')
  sleep 0.8
  import -window "$chooser" "$out/ElegirCarpeta.png"
  kill "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  rm -rf "$base"
}
results_shots
chooser_shot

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
