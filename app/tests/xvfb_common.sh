# Shared by the tests and scripts that run the built program in a real X window under Xvfb.
# Source it; it defines require_x_tools, remove_on_exit, fail, start_xvfb, stage_program,
# start_program, find_window, click_at, open_professors_window, wait_for_exit,
# expect_clean_exit and save_and_exit.

# On exit, stops the program and Xvfb and removes the folder $1, which holds what they
# printed (program.log, xvfb.log).
remove_on_exit() {
  WORK_FOLDER=$1
  trap stop_and_remove EXIT
}
stop_and_remove() {
  [[ -n "${PROGRAM_PID:-}" ]] && kill "$PROGRAM_PID" 2>/dev/null || true
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK_FOLDER"
}

# Ends the calling script with 1, saying why and showing what the program printed.
fail() {
  echo "FAIL: $*" >&2
  [[ -f "$WORK_FOLDER/program.log" ]] && sed 's/^/  program: /' "$WORK_FOLDER/program.log" >&2
  [[ -s "$WORK_FOLDER/xvfb.log" ]] && sed 's/^/  Xvfb: /' "$WORK_FOLDER/xvfb.log" >&2
  exit 1
}

# Starts Xvfb (a screen of XVFB_SCREEN, 1280x1024x24 unless set) on a free display and exports
# DISPLAY; the server is stopped on exit. A
# server started at the same moment elsewhere may take the display this one was given, and
# this one then ends at once: it is started again, on the next free display. -noreset:
# by default the server starts itself over whenever its last client leaves (an xdotool
# call made while the program is still loading, a program that ends before the next one
# starts), and a program connecting at that moment finds no server.
start_xvfb() {
  local attempt
  for attempt in 1 2 3 4 5; do
    start_one_xvfb && return 0
  done
  echo "Xvfb did not start" >&2
  return 1
}
start_one_xvfb() {
  local display_file tries=0 log=/dev/null
  [[ -n "${WORK_FOLDER:-}" ]] && log=$WORK_FOLDER/xvfb.log
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$display_file" 2>>"$log" &
  XVFB_PID=$!
  while [[ ! -s "$display_file" ]] && ((tries < 100)) && kill -0 "$XVFB_PID" 2>/dev/null; do
    sleep 0.1
    tries=$((tries + 1))
  done
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
  if [[ "$DISPLAY" != ":" ]]; then
    sleep 0.2
    if kill -0 "$XVFB_PID" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1; then return 0; fi
  fi
  kill "$XVFB_PID" 2>/dev/null || true
  return 1
}

# Copies the program and a data folder into a new folder: the program's data folder is
# the folder of the program file. Prints the folder.
stage_program() {
  local program=$1 data=$2 stage name=tarvelo
  [[ "$program" == *.exe ]] && name=tarvelo.exe
  stage=$(mktemp -d)
  cp -r "$data"/. "$stage"/
  cp "$program" "$stage/$name"
  echo "$stage"
}

# Starts the staged program on the xcb platform (a Windows program under wine, whose X
# driver shows its windows; its DLLs are found through WINEPATH); sets PROGRAM_PID.
start_program() {
  local stage=$1
  if [[ -f "$stage"/tarvelo.exe ]]; then
    # Wine shows windows on the display its server started with: a server still running
    # for an earlier display is waited out first.
    timeout 20 /usr/lib/wine/wineserver -w 2>/dev/null || true
    /usr/lib/wine/wine64 "$stage"/tarvelo.exe >"$stage"/program.log 2>&1 &
  else
    QT_QPA_PLATFORM=xcb "$stage"/tarvelo >"$stage"/program.log 2>&1 &
  fi
  PROGRAM_PID=$!
}

# The first visible window whose title matches the regular expression, waiting for it.
find_window() {
  local title=$1 tries=0 id=""
  while ((tries < 100)); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
    tries=$((tries + 1))
  done
  return 1
}

# A left click at (x, y) of the window's client area.
click_at() {
  local window=$1 x=$2 y=$3
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# A left click at (x, y) of the menu window $1's controls, which sit below its menu bar: the
# window is 370 high without it.
click_on_menu() {
  local menu=$1 x=$2 y=$3 height
  height=$(xdotool getwindowgeometry "$menu" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
  click_at "$menu" "$x" $((y + ${height:-370} - 370))
}

# Ends the calling script with 77 (the test is skipped) when Xvfb or xdotool is missing.
require_x_tools() {
  local tool
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
}

# On a loaded machine a window may take clicks only a moment after it shows, so each step
# below clicks again when nothing happened (a click on a menu already gone, or after the
# program ended, does nothing).

# On the menu window $1, chooses "Distribución de Profesores" and presses "CARGAR DATOS"
# (Option1 sits at (128, 120), 17 high; CARGAR DATOS at (168, 240), 177 x 33, below the menu
# bar); prints the
# professors' window, or fails when it does not appear.
open_professors_window() {
  local menu=$1 entry _
  for _ in 1 2 3; do
    sleep 0.3
    click_on_menu "$menu" 140 128
    click_on_menu "$menu" 256 256
    entry=$(find_window 'Distribuci.+n de Profesores$') && { echo "$entry"; return 0; }
  done
  return 1
}

# Waits up to ten seconds for the program $PROGRAM_PID to end; fails when it does not.
wait_for_exit() {
  local _
  for _ in $(seq 100); do kill -0 "$PROGRAM_PID" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# Ends the calling script with a failure unless the ended program $PROGRAM_PID (named $1 in
# the message) exited with status 0.
expect_clean_exit() {
  local status=0
  wait "$PROGRAM_PID" || status=$?
  PROGRAM_PID=""
  ((status == 0)) || fail "${1:-the program} ended with status $status"
}

# Presses "SALVAR DATOS CARGADOS Y SALIR" (312, 528), 241 x 33, on the entry window $1 and
# waits for the program $PROGRAM_PID to end; fails when it does not.
save_and_exit() {
  local entry=$1 _
  for _ in 1 2 3; do
    sleep 0.3
    click_at "$entry" 432 544
    wait_for_exit && return 0
  done
  return 1
}
