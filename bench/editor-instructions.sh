#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor on a large file, counted in instructions: the real zavuvar under callgrind
# on a file of 100,000 tips (the same kind as bench/editor-files.sh writes), from exec
# through the first paint to a click on "&Koniec", which saves the list, and exit.
# Deterministic to about 0.5 %, whatever else the machine does. TIPS=N changes the size.
set -euo pipefail
source "$(dirname "$0")/timing.sh"
command -v valgrind >/dev/null || fail "needs valgrind"
tips=${TIPS:-100000}
seq 0 $((tips - 1)) | sed 's/.*/Porada numer &: zażółć gęślą jaźń, i tak dalej./' >"$WORK/tips.txt"
"$root/build-bench/data/makesample" "$WORK/tips.txt" "$WORK/tips.dat"
cp "$WORK/tips.dat" "$PROGRAM_FOLDER/zevodu.dat"

valgrind --tool=callgrind --callgrind-out-file="$WORK/callgrind.out" \
  "$PROGRAM_FOLDER/zavuvar" 2>"$WORK/valgrind.log" &
pid=$!
id=
while kill -0 $pid 2>/dev/null && [[ -z "$id" ]]; do
  id=$(xdotool search --onlyvisible --name '^Zavuvar Tomvir$' 2>/dev/null | head -1 || true)
  sleep 0.1
done
[[ -n "$id" ]] || fail "zavuvar did not show its window under valgrind"
sleep 1
xdotool mousemove --window "$id" 260 156 click 1
wait $pid || { cat "$WORK/valgrind.log" | grep -v "by 0x" | tail -30 >&2; fail "zavuvar failed under valgrind"; }
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/tips.dat" || fail "the save changed the tips"
count=$(grep 'Collected' "$WORK/valgrind.log" | tail -1 | awk '{print $NF}')
printf 'zavuvar, %s tips, start to saved exit: %s instructions\n' "$tips" "$count"
