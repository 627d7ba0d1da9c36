#!/bin/sh
# Renders the PNG sizes of the desktop icons from their SVG drawings
# (rsvg-convert, package librsvg2-bin). Run it here after changing a drawing;
# the PNG files are kept in the tree so a build needs no SVG renderer.
set -e
cd "$(dirname "$0")"
for svg in *.svg; do
  name=$(basename "$svg" .svg)
  for size in 16 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}"
    rsvg-convert -w $size -h $size "$svg" -o "hicolor/${size}x${size}/$name.png"
  done
done
