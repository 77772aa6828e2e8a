#!/usr/bin/env bash
# Installs what is missing, builds Tarvelo in Release (the window program and tarvelo-cli)
# and opens the window on the clerk's data folder, ~/Tarvelo (or the folder given:
# `bash scripts/run.sh CARPETA`). The folder lives outside build/, so a clean rebuild never
# touches it. On first use it is made from the sample department (examples/); a folder that
# already holds lists is never written to by this script.
set -euo pipefail
cd "$(dirname "$0")/.."

data=${1:-"$HOME/Tarvelo"}
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  # What works here instead: the command line alone, which needs neither a display nor Qt.
  {
    echo "No hay pantalla: la ventana de Tarvelo necesita una sesión gráfica; ábrala desde una."
    echo "La línea de órdenes (tarvelo-cli) no la necesita. En esta máquina, desde $PWD:"
    echo "  bash scripts/setup.sh cli"
    echo "  cmake --preset cli && cmake --build --preset cli"
    echo "  build/cli/cli/tarvelo-cli --help"
  } >&2
  exit 1
fi

bash scripts/setup.sh run
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tarvelo tarvelo-cli

has_lists() {
  local name
  for name in Profes.txt JtpAy1.txt AySeg.txt Teoricas.txt Practicas.txt OptNoReg.txt; do
    [[ -n "$(find "$1" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null)" ]] && return 0
  done
  return 1
}
if ! has_lists "$data"; then
  mkdir -p "$data"
  # Earlier versions of this script kept the data beside the debug build: bring that work along.
  if has_lists build/dev/app; then
    from=build/dev/app
    echo "Se copian a $data los datos que estaban en build/dev/app." >&2
  else
    from=examples
    echo "Se crea $data con el departamento de ejemplo." >&2
  fi
  find "$from" -maxdepth 1 -type f -iname '*.txt' -exec cp -n {} "$data"/ \;
  if [[ -d "$from/DatosAux" ]]; then cp -rn "$from/DatosAux" "$data"/; fi
fi
echo "Carpeta de datos: $data" >&2
exec build/release/app/tarvelo "$data"
