#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the files an install ships beside the programs: the art is what docs/art/art.svg
# renders to, 8-bit and without metadata, each 2× file exactly twice its 1× size; the
# scalable icons stand alone; the man pages format without a warning.
# Usage: check-files.sh SOURCE_DIR BUILD_PACKAGING_DIR
set -euo pipefail
source_dir=$1
built=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}

size() { identify -format '%wx%h' "$1"; }

cd "$source_dir"
declare -A expected=([viewer/resources/picture.png]=249x180 [viewer/resources/zevodu.png]=32x32
  [editor/window/resources/zavuvar.png]=32x32)
for program in zevodu zavuvar; do
  for s in 16 48 128 256; do
    expected[packaging/icons/$program-$s.png]=${s}x$s
  done
done
for file in "${!expected[@]}"; do
  [[ $(size "$file") == "${expected[$file]}" ]] || fail "$file is $(size "$file"), not ${expected[$file]}"
  double=${file%.png}@2x.png
  if [[ -e $double ]]; then
    read -r w h <<<"$(identify -format '%w %h' "$file")"
    [[ $(size "$double") == "$((2 * w))x$((2 * h))" ]] || fail "$double is $(size "$double"), not twice $file"
  fi
done
# The committed art: the windows' pictures and icons, and the icons for desktops.
art=(viewer/resources/*.png editor/window/resources/*.png packaging/icons/*.png)
for file in "${art[@]}"; do
  # Byte 24 of a PNG is its bit depth; 16 bits cost the start-up millions of instructions.
  [[ $(od -An -tu1 -j24 -N1 "$file" | tr -d ' ') == 8 ]] || fail "$file is not 8-bit"
  if LC_ALL=C grep -aqE 'tEXt|zTXt|iTXt|tIME|eXIf|iCCP' "$file"; then
    fail "$file carries metadata"
  fi
done

# The committed art is what the one source gives now.
docs/art/make-art.sh "$work/art" >/dev/null
for file in "${art[@]}"; do
  [[ -e "$work/art/$file" ]] || { fail "the art script no longer makes $file"; continue; }
  differing=$(compare -metric AE -fuzz 4% "$file" "$work/art/$file" null: 2>&1 || true)
  [[ $differing == 0 ]] || fail "$file differs from docs/art/art.svg in $differing pixels: rerun docs/art/make-art.sh"
done
for file in packaging/icons/*.svg; do
  cmp -s "$file" "$work/art/$file" || fail "$file differs from docs/art/art.svg: rerun docs/art/make-art.sh"
  if grep -q 'href="[^#]' "$file"; then fail "$file refers to another file"; fi
done

for page in "$built"/*.1 "$built"/pl/*.1; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$page: $warnings"
  if grep -q '@[A-Z_]*@' "$page"; then fail "$page keeps a placeholder"; fi
done
exit $status
