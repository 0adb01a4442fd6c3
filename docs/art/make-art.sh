#!/usr/bin/env bash
# Renders docs/art/art.svg, the one source of the art: the viewer's decorative picture,
# both window icons (each at 1× and 2×), and the icons a desktop's menu uses. The results
# are committed; rerun this only to change them. Needs rsvg-convert (librsvg2-bin),
# ImageMagick and python3. With a folder as argument, writes there instead of the tree
# (the packaging check compares such a copy with the committed files).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-.}
for tool in rsvg-convert convert python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool (scripts/setup.sh test installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cut ID OUT: the nested svg ID as an SVG file of its own, with the shared definitions.
cut() {
  python3 - docs/art/art.svg "$1" "$2" <<'PY'
import sys
import xml.etree.ElementTree as ET
SVG = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG)
ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")
source, part, out = sys.argv[1:]
root = ET.parse(source).getroot()
nested = root.find(f"{{{SVG}}}svg[@id='{part}']")
alone = ET.Element(f"{{{SVG}}}svg", {k: nested.get(k) for k in ("width", "height", "viewBox")})
alone.append(ET.Comment(" SPDX-License-Identifier: MIT "))
alone.extend(root.findall(f"{{{SVG}}}defs"))
alone.extend(list(nested))
ET.ElementTree(alone).write(out, encoding="UTF-8", xml_declaration=True)
PY
}

# render SVG WIDTH HEIGHT OUT: an 8-bit PNG with no text, time or colour-profile chunks.
render() {
  rsvg-convert -w "$2" -h "$3" "$1" -o "$work/raw.png"
  convert "$work/raw.png" -strip -define png:exclude-chunks=all -depth 8 "$4"
}

mkdir -p "$out/packaging/icons" "$out/viewer/resources" "$out/editor/window/resources"
cut picture "$work/picture.svg"
# The picture with a palette of its few colours. The viewer carries its pixels at this
# size (embed_picture in forms/CMakeLists.txt) and decodes the twice-size one when needed,
# which a palette makes a fraction of the work of full colour (bench/README.md).
render "$work/picture.svg" 249 180 PNG8:$out/viewer/resources/picture.png
render "$work/picture.svg" 498 360 PNG8:$out/viewer/resources/picture@2x.png

for program in zevodu zavuvar; do
  folder=viewer
  [[ $program == zavuvar ]] && folder=editor/window
  cut "$program" "$out/packaging/icons/$program.svg"
  render "$out/packaging/icons/$program.svg" 32 32 "PNG32:$out/$folder/resources/$program.png"
  render "$out/packaging/icons/$program.svg" 64 64 "PNG32:$out/$folder/resources/$program@2x.png"
  # 32 and 64 pixels are the window icons above.
  for size in 16 48 128 256; do
    render "$out/packaging/icons/$program.svg" "$size" "$size" "PNG32:$out/packaging/icons/$program-$size.png"
  done
done
