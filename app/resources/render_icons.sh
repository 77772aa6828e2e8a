#!/usr/bin/env bash
# Renders tarvelo.svg into the PNG sizes the windows use (needs rsvg-convert:
# scripts/setup.sh --extras installs librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" tarvelo.svg --output "tarvelo-$size.png"
done
# The Windows icon file holds every size (needs ImageMagick's convert).
convert tarvelo-16.png tarvelo-24.png tarvelo-32.png tarvelo-48.png tarvelo-64.png tarvelo-128.png \
  tarvelo-256.png tarvelo.ico
