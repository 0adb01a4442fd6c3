#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole editor on large tip files, as a user meets it: start the real program
# under Xvfb, click "&Koniec" (which saves) the moment its window is visible, and time
# exec to exit. A click, not Alt+K: an access key holds the button down for 100 ms
# before it acts, the same on every file, which would only blur the ratios. Files of 10,000, 100,000 and 1,000,000 tips of about 50
# characters with Polish letters; RUNS starts each (default 9), the sizes in turn.
# Prints medians, the ratio to the sample file and the growth per ten times the tips.
set -euo pipefail
source "$(dirname "$0")/timing.sh"
runs=${RUNS:-9}
sizes=(10000 100000 1000000)

for tips in "${sizes[@]}"; do
  seq 0 $((tips - 1)) | sed 's/.*/Porada numer &: zażółć gęślą jaźń, i tak dalej./' >"$WORK/tips-$tips.txt"
  "$build/data/makesample" "$WORK/tips-$tips.txt" "$WORK/tips-$tips.dat"
done

for ((i = 0; i < runs; i++)); do
  TIPS=$SAMPLE_TIPS measure zavuvar "Zavuvar Tomvir" "click:260 156" >>"$WORK/sample"
  for tips in "${sizes[@]}"; do
    TIPS=$WORK/tips-$tips.dat measure zavuvar "Zavuvar Tomvir" "click:260 156" >>"$WORK/$tips"
  done
done

sample_ms=$(cut -d' ' -f3 "$WORK/sample" | median)
printf '%-8s %10s %10s %10s %10s\n' tips "visible ms" "exit ms" "/ sample" "growth"
previous=
for name in sample "${sizes[@]}"; do
  visible=$(cut -d' ' -f1 "$WORK/$name" | median)
  ms=$(cut -d' ' -f3 "$WORK/$name" | median)
  growth=
  [[ -n "$previous" ]] && growth=$(printf '%.1f' "$(echo "$ms / $previous" | bc -l)")
  [[ "$name" != sample ]] && previous=$ms
  printf '%-8s %10.1f %10.1f %10.2f %10s\n' "$name" "$visible" "$ms" "$(echo "$ms / $sample_ms" | bc -l)" "$growth"
done
echo "($runs runs each, alternating; growth is exit time over the size ten times smaller)"
