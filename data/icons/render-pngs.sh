#!/usr/bin/env bash
# Renders the program's icon, drawn in SVG, into the PNG sizes of the hicolor
# theme. Run it after changing the SVG; needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
id=fr.monformulaire.MonFormulaire
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$id.svg" -o "${size}x${size}/$id.png"
done
