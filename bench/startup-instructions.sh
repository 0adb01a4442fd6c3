#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The start-up benchmark's steady twin: instructions executed from exec to exit
# (through the first paint, then Esc, or a click on "&Koniec" for the editor: Alt+K
# would hold the button down on a timer, and the count with it) counted by callgrind,
# which gives the same count whatever else the machine does. All programs read a tip
# file of the sample's first tip sixteen times, so the tip shown, picked by the time
# of day, does not change the count. One run each; the count is deterministic to
# about 0.5 % (event loop timing).
set -euo pipefail
source "$(dirname "$0")/timing.sh"

# The sample's first record, sixteen times.
head -c 4096 "$SAMPLE_TIPS" | awk 'BEGIN {RS = "\r\n"} NR == 1 {for (i = 0; i < 16; i++) printf "%s\r\n", $0}' \
  >"$WORK/one-tip.dat"

declare -A count
for run in "floor|Floor|Escape|" "floor-text|Floor|Escape|--text" "floor-faces|Floor|Escape|--faces" \
  "zevodu|Tomvir \\.\\.\\.|Escape|" "zavuvar|Zavuvar Tomvir|click:260 156|"; do
  IFS='|' read -r name title key argument <<<"$run"
  cp "$WORK/one-tip.dat" "$PROGRAM_FOLDER/zevodu.dat"
  count[$name]=$(instructions "${name%%-*}" "$title" "$key" "$argument")
done
printf '%-12s %14s %8s %12s %13s\n' program instructions "/ floor" "/ floor-text" "/ floor-faces"
for name in floor floor-text floor-faces zevodu zavuvar; do
  printf '%-12s %14s %8.2f %12.2f %13.3f\n' "$name" "${count[$name]}" \
    "$(echo "${count[$name]} / ${count[floor]}" | bc -l)" \
    "$(echo "${count[$name]} / ${count[floor-text]}" | bc -l)" \
    "$(echo "${count[$name]} / ${count[floor-faces]}" | bc -l)"
done
