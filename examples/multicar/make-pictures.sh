#!/bin/sh
# Draws the background of the 24-car example with ImageMagick (1920 x 1080);
# the arrows are the lobby example's. Run from anywhere.
set -eu
cd "$(dirname "$0")"
convert -size 1920x1080 gradient:'#1a1030'-'#05020a' -fill none -stroke '#5a4a9a' -strokewidth 4 \
  -draw 'roundrectangle 20,20 1899,1059 24,24' -strip -quality 85 background.jpg
for a in none up down both; do cp ../lobby/arrow-$a.png .; done
