#!/bin/sh
# Makes the intercom example's background with ImageMagick.
set -eu
cd "$(dirname "$0")"
convert -size 800x480 gradient:'#1c2636'-'#04070b' -strip -quality 85 background.jpg
