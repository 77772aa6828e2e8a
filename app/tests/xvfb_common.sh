# Shared by the tests and scripts that run the built program in a real X window under Xvfb.
# Source it; it defines start_xvfb, stage_program, start_program and click_at.

# Starts Xvfb on a free display and exports DISPLAY; the server is stopped on exit.
start_xvfb() {
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  XVFB_PID=$!
  local tries=0
  while [[ ! -s "$display_file" ]] && ((tries < 100)); do sleep 0.1; tries=$((tries + 1)); done
  if [[ ! -s "$display_file" ]]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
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
    timeout 20 "$(dirname "${TARVELO_WINE:-/usr/lib/wine/wine64}")"/wineserver -w 2>/dev/null || true
    "${TARVELO_WINE:-/usr/lib/wine/wine64}" "$stage"/tarvelo.exe >"$stage"/program.log 2>&1 &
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
