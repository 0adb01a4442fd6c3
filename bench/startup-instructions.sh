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
command -v valgrind >/dev/null || fail "needs valgrind"

# The sample's first record, sixteen times.
head -c 4096 "$SAMPLE_TIPS" | awk 'BEGIN {RS = "\r\n"} NR == 1 {for (i = 0; i < 16; i++) printf "%s\r\n", $0}' \
  >"$WORK/one-tip.dat"

# instructions PROGRAM TITLE CLOSE-KEY|click:X Y [ARGUMENT]: prints the count.
instructions() {
  cp "$WORK/one-tip.dat" "$PROGRAM_FOLDER/zevodu.dat"
  local pid id= try
  for try in 1 2 3 4 5; do
    valgrind --tool=callgrind --callgrind-out-file="$WORK/callgrind.out" \
      "$PROGRAM_FOLDER/$1" ${4:+"$4"} 2>"$WORK/valgrind.log" &
    pid=$!
    while kill -0 $pid 2>/dev/null; do
      id=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -1 || true)
      [[ -n "$id" ]] && break
      sleep 0.05
    done
    [[ -n "$id" ]] && break
    wait $pid 2>/dev/null || true
  done
  [[ -n "$id" ]] || fail "$1 did not show its window under valgrind"
  sleep 1
  if [[ "$3" == click:* ]]; then
    xdotool mousemove --window "$id" ${3#click:} click 1
  else
    xdotool windowfocus --sync "$id" key "$3"
  fi
  wait $pid
  # A forked helper (D-Bus autolaunch) reports too; the program's own count comes last.
  grep 'Collected' "$WORK/valgrind.log" | tail -1 | awk '{print $NF}'
}

declare -A count
for run in "floor|Floor|Escape|" "floor-text|Floor|Escape|--text" \
  "zevodu|Tomvir \\.\\.\\.|Escape|" "zavuvar|Zavuvar Tomvir|click:260 156|"; do
  IFS='|' read -r name title key argument <<<"$run"
  count[$name]=$(instructions "${name%-text}" "$title" "$key" "$argument")
done
printf '%-10s %14s %8s %12s\n' program instructions "/ floor" "/ floor-text"
for name in floor floor-text zevodu zavuvar; do
  printf '%-10s %14s %8.2f %12.2f\n' "$name" "${count[$name]}" \
    "$(echo "${count[$name]} / ${count[floor]}" | bc -l)" \
    "$(echo "${count[$name]} / ${count[floor-text]}" | bc -l)"
done
