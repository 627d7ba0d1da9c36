#!/bin/sh
# Draws the pictures of the lobby example with ImageMagick: a 640 x 480
# background and four 100 x 100 direction arrows (stationary, down, up, both).
# Run from anywhere; the files are written beside this script.
set -eu
cd "$(dirname "$0")"

# Background: a dark blue gradient with a framed display window.
convert -size 640x480 gradient:'#0b1f4a'-'#000008' \
  -fill none -stroke '#3a5a9a' -strokewidth 3 -draw 'roundrectangle 20,20 619,459 18,18' \
  -stroke '#1c3466' -strokewidth 1 -draw 'line 40,145 599,145' -draw 'line 40,395 599,395' \
  -strip -quality 85 background.jpg

arrow() { # name, polygon points, colour
  convert -size 100x100 xc:none -fill "$3" -stroke '#0a3a0a' -strokewidth 2 \
    -draw "polygon $2" -strip "$1"
}
arrow arrow-up.png   '50,8 92,58 66,58 66,92 34,92 34,58 8,58' '#33dd55'
arrow arrow-down.png '50,92 92,42 66,42 66,8 34,8 34,42 8,42' '#33dd55'
convert -size 100x100 xc:none -fill '#33dd55' -stroke '#0a3a0a' -strokewidth 2 \
  -draw 'polygon 50,4 84,44 16,44' -draw 'polygon 50,96 84,56 16,56' -strip arrow-both.png
convert -size 100x100 xc:none -fill '#557799' -stroke '#223344' -strokewidth 2 \
  -draw 'circle 50,50 50,36' -strip arrow-none.png
