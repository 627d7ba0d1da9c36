#!/bin/sh
# Draws the tool bar icons of the designer (24 x 24 PNG) with ImageMagick.
# Run it here after changing a drawing; the PNG files are kept in the tree.
set -e
cd "$(dirname "$0")"
FONT=Liberation-Sans-Bold
S="-size 24x24 xc:none -strokewidth 1"
icon() { name=$1; shift; convert $S "$@" -strip "PNG32:$name.png"; }

icon new       -fill white -stroke '#303030' -draw "polygon 5,2 15,2 20,7 20,22 5,22" -fill '#c0c0c0' -draw "polygon 15,2 15,7 20,7"
icon open      -fill '#e8c050' -stroke '#705010' -draw "polygon 2,6 9,6 11,8 21,8 21,20 2,20" -fill '#f8dc80' -draw "polygon 2,20 6,11 23,11 19,20"
icon save      -fill '#3050a0' -stroke '#102050' -draw "rectangle 3,3 21,21" -fill white -stroke none -draw "rectangle 6,4 18,11" -fill '#c0c0c0' -draw "rectangle 7,15 17,21" -fill '#3050a0' -draw "rectangle 14,16 16,20"
icon cut       -fill none -stroke '#202020' -strokewidth 2 -draw "line 7,3 16,15" -draw "line 17,3 8,15" -draw "circle 7,18 7,21" -draw "circle 17,18 17,21"
icon copy      -fill white -stroke '#303030' -draw "rectangle 3,3 14,17" -draw "rectangle 9,7 20,21" -stroke '#808080' -draw "line 11,11 18,11" -draw "line 11,14 18,14" -draw "line 11,17 18,17"
icon paste     -fill '#b08040' -stroke '#503010' -draw "rectangle 3,4 18,22" -fill '#d0d0d0' -stroke '#404040' -draw "rectangle 7,2 14,6" -fill white -draw "rectangle 10,9 21,22"
icon layout    -fill '#f0f0f0' -stroke '#303030' -draw "rectangle 2,4 21,19" -stroke '#3070d0' -fill none -draw "rectangle 5,7 12,12" -draw "rectangle 14,9 19,16" -stroke '#d03030' -draw "line 5,15 11,15"
icon lock      -fill none -stroke '#404040' -strokewidth 2 -draw "arc 6,3 17,15 180,360" -draw "line 7,9 7,11" -draw "line 16,9 16,11" -strokewidth 1 -fill '#d0a020' -stroke '#604000' -draw "rectangle 4,11 19,21" -fill '#604000' -draw "rectangle 11,14 12,18"
icon pointer   -fill white -stroke black -draw "polygon 6,2 6,19 10,15 13,22 16,21 13,14 18,14"
icon time      -fill white -stroke '#203060' -strokewidth 2 -draw "circle 12,12 12,2" -strokewidth 2 -draw "line 12,12 12,5" -draw "line 12,12 17,14"
icon temperature -fill white -stroke '#404040' -draw "roundrectangle 9,2 15,17 3,3" -fill '#d02020' -draw "circle 12,18 12,22" -stroke none -draw "rectangle 11,8 13,17"
icon floor     -fill '#101010' -stroke none -draw "rectangle 1,3 22,20" -fill '#40ff40' -font $FONT -pointsize 14 -gravity center -annotate +0+0 "12"
icon direction -fill '#20a020' -stroke '#105010' -draw "polygon 6,2 11,9 8,9 8,12 4,12 4,9 1,9" -fill '#d02020' -stroke '#601010' -draw "polygon 17,22 22,15 19,15 19,12 15,12 15,15 12,15"
icon messages  -fill '#fffbe0' -stroke '#404040' -draw "rectangle 1,4 22,19" -stroke '#2040a0' -strokewidth 2 -draw "line 4,8 19,8" -draw "line 4,12 16,12" -draw "line 4,16 12,16"
icon stockticker -fill '#101010' -stroke none -draw "rectangle 0,6 23,18" -fill '#ffd020' -font $FONT -pointsize 11 -gravity center -annotate +0+0 "\$+1"
icon destination -fill '#e0e8ff' -stroke '#203060' -draw "rectangle 0,4 23,19" -fill '#203060' -stroke none -font $FONT -pointsize 11 -gravity center -annotate +0+0 "DS"
icon generic   -fill '#e0ffe0' -stroke '#206030' -draw "rectangle 0,4 23,19" -fill '#206030' -stroke none -font $FONT -pointsize 11 -gravity center -annotate +0+0 "GM"
icon realtime  -fill '#ffe0e0' -stroke '#802020' -draw "rectangle 0,4 23,19" -fill '#802020' -stroke none -font $FONT -pointsize 9 -gravity center -annotate +0+0 "RTM"
icon background -fill '#80c0ff' -stroke '#303030' -draw "rectangle 1,3 22,20" -fill '#30a030' -stroke none -draw "polygon 2,20 8,11 13,16 16,13 22,20" -fill '#ffe040' -draw "circle 17,7 17,9"
icon designer  -fill '#202830' -stroke '#9098a0' -draw "roundrectangle 2,1 21,22 3,3" -fill '#40ff40' -stroke none -font $FONT -pointsize 12 -gravity center -annotate +0-3 "12" -fill '#40ff40' -draw "polygon 12,15 16,20 8,20"
# Undo and redo: a half circle of dots (a stroked open path comes out closed here) and an arrow head.
arc() { awk -v cx="$1" 'BEGIN { for (a = 0; a <= 180; a += 5) { x = cx + 8 * cos(a * 3.14159265 / 180); y = 13 - 7 * sin(a * 3.14159265 / 180); printf "-draw \"circle %.1f,%.1f %.1f,%.1f\" ", x, y, x + 1.4, y } }'; }
eval icon undo -fill "'#2050a0'" -stroke none $(arc 13) -draw "'polygon 0,12 10,12 5,18'"
eval icon redo -fill "'#2050a0'" -stroke none $(arc 11) -draw "'polygon 14,12 24,12 19,18'"
