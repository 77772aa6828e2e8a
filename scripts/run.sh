#!/usr/bin/env bash
# Installs what is missing, builds Tarvelo and opens it on the sample department.
# The program's data folder is the folder of the program file, so the sample data are
# copied there once; files already there (a clerk's work) are never overwritten.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target tarvelo

app_dir=build/dev/app
cp -rn examples/. "$app_dir"/

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No hay pantalla: Tarvelo es un programa de escritorio; ábralo en una sesión gráfica (o use build/dev/cli/tarvelo-cli)." >&2
  exit 1
fi
exec "$app_dir/tarvelo"
