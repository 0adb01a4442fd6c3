#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of the viewer and the editor against the toolkit's floor (an empty fixed
# dialog), under Xvfb: each program is started RUNS times (default 20), in turn,
# timing exec to the window being visible by polling xdotool, then closed with Esc
# (the editor with Alt+K, which saves) after a short pause. Peak memory comes from
# /usr/bin/time -v. Prints medians and ratios from the same run. BEFORE=folder also
# starts that build's two programs in every round (as zevodu-before and zavuvar-before),
# so that a change is timed before and after under the same conditions.
set -euo pipefail
source "$(dirname "$0")/timing.sh"
runs=${RUNS:-20}
export SETTLE=0.2
programs=(floor floor-text floor-faces zevodu zavuvar)
if [[ -n "${BEFORE:-}" ]]; then
  for program in zevodu zavuvar; do
    cp "$BEFORE/bin/$program" "$PROGRAM_FOLDER/$program-before"
  done
  programs+=(zevodu-before zavuvar-before)
fi

for ((i = 0; i < runs; i++)); do
  measure floor "Floor" Escape >>"$WORK/floor"
  measure floor "Floor" Escape --text >>"$WORK/floor-text"
  measure floor "Floor" Escape --faces >>"$WORK/floor-faces"
  measure zevodu "Tomvir \\.\\.\\." Escape >>"$WORK/zevodu"
  measure zavuvar "Zavuvar Tomvir" alt+k >>"$WORK/zavuvar"
  if [[ -n "${BEFORE:-}" ]]; then
    measure zevodu-before "Tomvir \\.\\.\\." Escape >>"$WORK/zevodu-before"
    measure zavuvar-before "Zavuvar Tomvir" alt+k >>"$WORK/zavuvar-before"
  fi
done

# quartiles: prints the lower quartile, median and upper quartile of a column of numbers.
quartiles() {
  sort -g | awk '{a[NR] = $1}
    function at(q,  i, f) { i = 1 + (NR - 1) * q; f = int(i); return a[f] + (i - f) * (a[f + 1] - a[f]) }
    END { printf "%.2f %.2f %.2f", at(0.25), at(0.5), at(0.75) }'
}

# Ratios are taken round by round (each program against the floor started just before
# it), so a slow spell of the machine weighs on both sides of a ratio alike.
floor_ms=$(cut -d' ' -f1 "$WORK/floor" | median)
floor_kb=$(cut -d' ' -f2 "$WORK/floor" | median)
printf '%-14s %10s %8s %18s %12s %10s\n' program "median ms" "/ floor" "paired q1 med q3" "peak MB" "- floor MB"
for program in "${programs[@]}"; do
  ms=$(cut -d' ' -f1 "$WORK/$program" | median)
  kb=$(cut -d' ' -f2 "$WORK/$program" | median)
  paired=$(paste -d' ' <(cut -d' ' -f1 "$WORK/$program") <(cut -d' ' -f1 "$WORK/floor") |
    awk '{print $1 / $2}' | quartiles)
  printf '%-14s %10.1f %8.2f %18s %12.1f %10.1f\n' "$program" "$ms" "$(echo "$ms / $floor_ms" | bc -l)" \
    "$paired" "$(echo "$kb / 1024" | bc -l)" "$(echo "($kb - $floor_kb) / 1024" | bc -l)"
done
echo "($runs runs each, alternating)"
# RAW=folder keeps the single runs ("ms-to-visible peak-kB ms-to-exit" per line).
if [[ -n "${RAW:-}" ]]; then for program in "${programs[@]}"; do cp "$WORK/$program" "$RAW"/; done; fi
