#!/usr/bin/env bash
# Makes the guide's pictures again (docs/guia/Form1.png to Form4.png and Resultado-*.png) from
# the built program on the sample department, under Xvfb (app/tests/take_screenshots.sh), in
# a folder named as a clerk's: ~/Tarvelo of a user "ana", /home/ana/Tarvelo. That home is a
# folder of its own, mounted over /home in a mount namespace of this script only (unshare),
# so nothing outside it changes. Needs xvfb, xdotool and imagemagick (scripts/setup.sh --extras).
#   scripts/guide_pictures.sh [build/dev/app/tarvelo]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/dev/app/tarvelo}")
[[ -x "$program" ]] || { echo "no program at $program: build it first" >&2; exit 1; }
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
namespace=(unshare --mount --propagation private)
((EUID == 0)) || namespace=(unshare --user --map-root-user --mount --propagation private)
"${namespace[@]}" bash -c '
  set -euo pipefail
  mount -t tmpfs tmpfs /home
  mkdir -p /home/ana
  CLERK_HOME=/home/ana bash app/tests/take_screenshots.sh "$1" examples "$2"
' guide-pictures "$program" "$shots"
cp "$shots"/*.png docs/guia/
ls -l docs/guia/*.png
