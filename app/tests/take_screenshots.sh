#!/usr/bin/env bash
# Takes a screenshot of each of the program's windows under Xvfb (needs xvfb, xdotool and
# imagemagick: scripts/setup.sh --extras): Form1.png to Form4.png in the folder given.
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
    click_at "$menu" 140 "$1"
    click_at "$menu" 256 256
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
echo "Screenshots in $out"
