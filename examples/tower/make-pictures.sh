#!/bin/sh
# Draws the pictures of the tower example with ImageMagick: a 1080 x 1920
# portrait background and four 300 x 300 direction arrows (stationary, down,
# up, both). Run from anywhere; the files are written beside this script.
set -eu
cd "$(dirname "$0")"

convert -size 1080x1920 gradient:'#06303a'-'#010a10' \
  -fill none -stroke '#2a8a9a' -strokewidth 5 -draw 'roundrectangle 30,30 1049,1889 30,30' \
  -stroke '#17505a' -strokewidth 2 -draw 'line 60,240 1019,240' -draw 'line 60,1030 1019,1030' \
  -draw 'line 60,1500 1019,1500' -draw 'line 60,1780 1019,1780' \
  -strip -quality 85 background.jpg

arrow() { # name, polygon points, colour
  convert -size 300x300 xc:none -fill "$3" -stroke '#083a20' -strokewidth 5 \
    -draw "polygon $2" -strip "$1"
}
arrow arrow-up.png   '150,24 276,174 198,174 198,276 102,276 102,174 24,174' '#39e6a0'
arrow arrow-down.png '150,276 276,126 198,126 198,24 102,24 102,126 24,126' '#39e6a0'
convert -size 300x300 xc:none -fill '#39e6a0' -stroke '#083a20' -strokewidth 5 \
  -draw 'polygon 150,12 246,126 54,126' -draw 'polygon 150,288 246,174 54,174' -strip arrow-both.png
convert -size 300x300 xc:none -fill none -stroke '#2a8a9a' -strokewidth 8 -draw 'circle 150,150 150,60' -strip arrow-none.png
