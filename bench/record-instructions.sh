#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The reader and the writer counted in instructions: one read of a file of 100,000 tips
# (TIPS=N for another size; the kind bench/editor-instructions.sh writes) into a list,
# and one write of that list to a new file, under callgrind; beside them the floor of
# any reader that hands out its texts, a string of each tip's length made and appended
# to a list. Checks that the written file equals the one read. Deterministic; needs no display. BUILD=folder takes the
# program from another Release build with -DZEVODU_BENCH=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD:-$root/build-bench}" && pwd)
tips=${TIPS:-100000}
command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seq 0 $((tips - 1)) | sed 's/.*/Porada numer &: zażółć gęślą jaźń, i tak dalej./' >"$work/tips.txt"
"$build/data/makesample" "$work/tips.txt" "$work/tips.dat"
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
  --toggle-collect='*readAllTips*' --toggle-collect='*writeAllTips*' \
  --toggle-collect='*stringsAlone*' \
  "$build/bench/record_instructions" "$work/tips.dat" "$work/written.dat" >/dev/null 2>"$work/valgrind.log"
cmp -s "$work/tips.dat" "$work/written.dat" || { echo "the written file differs" >&2; exit 1; }
[[ -n "${PROFILES:-}" ]] && cp "$work/callgrind.out" "$PROFILES/record_instructions.callgrind"

count() {
  callgrind_annotate --inclusive=yes "$work/callgrind.out" 2>/dev/null |
    awk -v name="$1" '!found && index($0, name) { gsub(",", "", $1); print $1; found = 1 }'
}
read=$(count readAllTips)
write=$(count writeAllTips)
strings=$(count stringsAlone)
printf '%s tips, %s bytes: read %s, write %s, together %s instructions; the strings alone %s\n' \
  "$tips" "$(stat -c %s "$work/tips.dat")" "$read" "$write" "$((read + write))" "$strings"
