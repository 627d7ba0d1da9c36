#!/bin/sh
# Makes the media example's files with FFmpeg and ImageMagick: a 4-second
# 320 x 240 clip in MS-MPEG-4 v2 (codec "MP42", on the displays' list) and
# the placeholder picture that stands for a camera stream.
set -eu
cd "$(dirname "$0")"
ffmpeg -v error -y -f lavfi -i "testsrc=size=320x240:rate=10:duration=4" -c:v msmpeg4v2 -q:v 6 clip.avi
convert -size 320x240 xc:'#101820' -fill '#3a5a9a' -draw 'rectangle 8,8 311,231' -fill '#101820' \
  -draw 'rectangle 12,12 307,227' -fill '#c0c8d8' -font Liberation-Sans -pointsize 22 -gravity center \
  -annotate +0+0 'Camera stream' -strip StreamingVideo-lobby.jpeg
convert -size 800x480 gradient:'#203040'-'#05080c' -strip -quality 85 background.jpg
