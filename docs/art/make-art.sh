#!/usr/bin/env bash
# Draws the viewer's decorative picture and both window icons with ImageMagick.
# The results are committed; rerun this only to change them.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v convert >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)" >&2; exit 1; }

bulb() { # x y: the drawing options of a light bulb centred on x,y
  local x=$1 y=$2
  bulb_options=(-fill '#ffd84a' -stroke '#c89b00' -strokewidth 1 -draw "circle $x,$y $((x + 8)),$y"
    -fill '#9aa3ad' -stroke '#6b737c' -draw "rectangle $((x - 4)),$((y + 8)) $((x + 4)),$((y + 13))"
    -draw "line $((x - 4)),$((y + 10)) $((x + 4)),$((y + 10))")
}

# The viewer's picture: a pale band behind the heading with a bulb before it, and a
# faint question mark in the corner, pale enough that the tip reads over it.
bulb 18 16
convert -size 249x180 xc:white \
  -fill '#eaf1fb' -stroke none -draw 'rectangle 0,0 248,40' \
  -fill '#d5e2f4' -draw 'rectangle 0,40 248,41' \
  "${bulb_options[@]}" \
  -fill '#f1f4f8' -stroke none -font DejaVu-Sans-Bold -pointsize 110 -draw 'text 170,175 "?"' \
  -strip -depth 8 PNG8:viewer/resources/picture.png

bulb 16 11
convert -size 32x32 xc:none \
  -fill '#2f6db5' -stroke none -draw 'roundrectangle 0,0 31,31 6,6' \
  "${bulb_options[@]}" \
  -strip -depth 8 PNG32:viewer/resources/zevodu.png

bulb 12 11
convert -size 32x32 xc:none \
  -fill '#3c8d4f' -stroke none -draw 'roundrectangle 0,0 31,31 6,6' \
  "${bulb_options[@]}" \
  -stroke '#ffffff' -strokewidth 3 -draw 'line 20,28 29,15' \
  -stroke '#f28c28' -strokewidth 3 -draw 'line 28,16.5 29.5,14' \
  -strip -depth 8 PNG32:editor/resources/zavuvar.png
