#!/usr/bin/env bash
# Start-up of the viewer and the editor against the toolkit's floor (an empty fixed
# dialog), under Xvfb: each program is started RUNS times (default 20), the three in
# turn, timing exec to the window being visible by polling xdotool, then closed with
# Esc (the editor with Alt+K, which saves). Peak memory comes from /usr/bin/time -v.
# Run after: cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZEVODU_BENCH=ON
#            cmake --build build-bench
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-20}
export BIN_DIR=$root/build-bench/bin
export SAMPLE_TIPS=$root/build-bench/data/zevodu.dat
export SAMPLE_SETTINGS=$root/data/zevodu.ini
source "$root/tests/e2e/common.sh"
start_display
install_programs zevodu zavuvar
cp "$root/build-bench/bench/floor" "$PROGRAM_FOLDER/"
cp "$SAMPLE_TIPS" "$SAMPLE_SETTINGS" "$PROGRAM_FOLDER/"

now_ms() { date +%s.%N; }

# measure PROGRAM TITLE CLOSE-KEY [ARGUMENT]: prints "milliseconds peak-kB".
measure() {
  cp "$SAMPLE_TIPS" "$PROGRAM_FOLDER/zevodu.dat"
  local start id end pid
  while :; do
    start=$(now_ms)
    /usr/bin/time -v -o "$WORK/time.txt" "$PROGRAM_FOLDER/$1" ${4:+"$4"} 2>/dev/null &
    pid=$!
    id=
    while kill -0 $pid 2>/dev/null; do
      id=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -1 || true)
      [[ -n "$id" ]] && break
      sleep 0.002
    done
    end=$(now_ms)
    [[ -n "$id" ]] && break
    # Xvfb refused the connection now and then: that start does not count.
    wait $pid 2>/dev/null || true
    echo "$1 could not reach the display; started again" >&2
  done
  sleep 0.2
  xdotool windowfocus --sync "$id" key "$3"
  wait $pid
  echo "$(echo "($end - $start) * 1000" | bc -l) $(awk -F: '/Maximum resident/ {print $2+0}' "$WORK/time.txt")"
}

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

for ((i = 0; i < runs; i++)); do
  measure floor "Floor" Escape >>"$WORK/floor"
  measure floor "Floor" Escape --text >>"$WORK/floor-text"
  measure zevodu "Tomvir \\.\\.\\." Escape >>"$WORK/zevodu"
  measure zavuvar "Zavuvar Tomvir" alt+k >>"$WORK/zavuvar"
done

floor_ms=$(cut -d' ' -f1 "$WORK/floor" | median)
floor_kb=$(cut -d' ' -f2 "$WORK/floor" | median)
printf '%-10s %10s %8s %12s %10s\n' program "median ms" "/ floor" "peak MB" "- floor MB"
for program in floor floor-text zevodu zavuvar; do
  ms=$(cut -d' ' -f1 "$WORK/$program" | median)
  kb=$(cut -d' ' -f2 "$WORK/$program" | median)
  printf '%-10s %10.1f %8.2f %12.1f %10.1f\n' "$program" "$ms" "$(echo "$ms / $floor_ms" | bc -l)" \
    "$(echo "$kb / 1024" | bc -l)" "$(echo "($kb - $floor_kb) / 1024" | bc -l)"
done
echo "($runs runs each, alternating)"
