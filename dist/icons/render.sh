#!/usr/bin/env bash
# Renders the PNG sizes of the icon theme from the one drawing; the PNGs are
# committed so that a build needs no SVG renderer (rsvg-convert, librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" io.github.orvanto.Ferrolune.svg -o "${size}x${size}/io.github.orvanto.Ferrolune.png"
done
