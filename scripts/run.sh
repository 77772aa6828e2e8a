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
  echo "No hay pantalla: Tarvelo es un programa de escritorio; ábralo en una sesión gráfica." >&2
  echo "La línea de órdenes no la necesita: cmake --preset release && cmake --build --preset release --target tarvelo-cli," >&2
  echo "y luego build/release/cli/tarvelo-cli --help." >&2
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
