#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor on a large file, counted in instructions: the real zavuvar under callgrind
# on a file of 100,000 tips (the same kind as bench/editor-files.sh writes), from exec
# through the first paint to a click on "&Koniec", which saves the list, and exit.
# The click comes once the editor has settled, with every row laid out: the list lays
# out its rows a part at a time while the window waits, and how many parts run before
# a click depends on how fast the machine is. That layout's own count is printed apart.
# Deterministic to about 0.5 %, whatever else the machine does. TIPS=N changes the size.
set -euo pipefail
source "$(dirname "$0")/timing.sh"
tips=${TIPS:-100000}
seq 0 $((tips - 1)) | sed 's/.*/Porada numer &: zażółć gęślą jaźń, i tak dalej./' >"$WORK/tips.txt"
"$build/data/makesample" "$WORK/tips.txt" "$WORK/tips.dat"
cp "$WORK/tips.dat" "$PROGRAM_FOLDER/zevodu.dat"
# A list changed within the last two seconds, the coarsest step of a file system's
# clock, is read again before the save; a user's list is older.
sleep 2

count=$(instructions zavuvar "Zavuvar Tomvir" "click:260 156")
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/tips.dat" || fail "the save changed the tips"
printf 'zavuvar, %s tips, start to saved exit: %s instructions\n' "$tips" "$count"
# The parts after the first, each a turn of the list view's timer.
waiting=$(callgrind_annotate --inclusive=yes "$WORK/callgrind.out" 2>/dev/null |
  awk '/QListView::timerEvent/ && !found {gsub(",", "", $1); print $1; found = 1}')
printf '  of which the rows laid out while the window waited: %s instructions\n' "${waiting:-0}"
