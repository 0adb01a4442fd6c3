# SPDX-License-Identifier: MIT
# Shared by the start-up scripts: a private Xvfb with the programs in a program folder,
# a measure of one start from exec to the window being visible, and its count in
# instructions.
# Run after: cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZEVODU_BENCH=ON
#            cmake --build build-bench
# BUILD=folder takes the programs from another such build (an older one, to compare);
# WM=openbox runs them under that window manager; PROFILES=folder keeps each callgrind
# profile there, named after the program.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${BUILD:-$root/build-bench}" && pwd)
export BIN_DIR=$build/bin
export SAMPLE_TIPS=$build/data/zevodu.dat
export SAMPLE_SETTINGS=$root/data/zevodu.ini
source "$root/tests/e2e/common.sh"
start_display
case "${WM:-}" in
  "") ;;
  openbox)
    source "$root/tests/e2e/desktop.sh"
    start_window_manager
    ;;
  *) fail "WM may be empty or openbox, not $WM" ;;
esac
# The first key and the first pointer move sent through the X test extension switch the
# server's keyboard and pointer to its own, and the program running then reads its key
# map and devices again (0.6 M instructions): one of each before any program starts.
x xdotool key shift mousemove 1 1
install_programs zevodu zavuvar
cp "$build/bench/floor" "$PROGRAM_FOLDER/"
cp "$SAMPLE_TIPS" "$SAMPLE_SETTINGS" "$PROGRAM_FOLDER/"

now_ms() { date +%s.%N; }

# measure PROGRAM TITLE CLOSE-KEY [ARGUMENT]: starts the program on a fresh copy of
# $TIPS (the sample by default), waits for its window by polling xdotool every 2 ms,
# closes it with the key (or "click:X Y", a click at X,Y in the window) and prints "ms-to-visible peak-kB ms-to-exit".
measure() {
  cp "${TIPS:-$SAMPLE_TIPS}" "$PROGRAM_FOLDER/zevodu.dat"
  local start id visible end pid
  while :; do
    start=$(now_ms)
    /usr/bin/time -v -o "$WORK/time.txt" "$PROGRAM_FOLDER/$1" ${4:+"$4"} 2>/dev/null &
    pid=$!
    id=
    while kill -0 $pid 2>/dev/null; do
      id=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -1 || true)
      [[ -n "$id" ]] && break
      sleep "${POLL:-0.002}"
    done
    visible=$(now_ms)
    [[ -n "$id" ]] && break
    # Xvfb refused the connection now and then: that start does not count.
    wait $pid 2>/dev/null || true
    echo "$1 could not reach the display; started again" >&2
  done
  [[ -n "${SETTLE:-}" ]] && sleep "$SETTLE"
  # Without --sync, and in the background: xdotool pauses after its own actions
  # (about 100 ms after a click), which the time to exit must not include. The focus
  # and the key go down one connection in order.
  local closer
  if [[ "$3" == click:* ]]; then
    xdotool mousemove --window "$id" ${3#click:} click 1 &
  else
    xdotool windowfocus "$id" key "$3" &
  fi
  closer=$!
  wait $pid
  end=$(now_ms)
  wait $closer
  echo "$(echo "($visible - $start) * 1000" | bc -l) $(awk -F: '/Maximum resident/ {print $2+0}' "$WORK/time.txt") $(echo "($end - $start) * 1000" | bc -l)"
}

# settle PID: waits until the process has nothing left to do: asleep, with no CPU time
# spent over half a second. What a program does in turns of its event loop after its
# window shows (a long list laid out a part at a time) is then done whole, however
# slowly it ran, so the count after it does not depend on when the key came.
settle() {
  local stat ticks previous= still=0
  while ((still < 5)); do
    sleep 0.1
    stat=$(cat /proc/$1/stat 2>/dev/null) || return 0
    # After the name in parentheses: the state, then user and system ticks 12th and 13th.
    stat=${stat##*) }
    read -r -a stat <<<"$stat"
    ticks=$((stat[11] + stat[12]))
    if [[ "${stat[0]}" == S && "$ticks" == "$previous" ]]; then
      still=$((still + 1))
    else
      still=0
    fi
    previous=$ticks
  done
}

# instructions PROGRAM TITLE CLOSE-KEY|click:X Y [ARGUMENT]: runs the program under
# callgrind on the zevodu.dat in the program folder, from exec through its window's
# first paint, and what it does before it settles (settle), to the key (or a click at
# X,Y) that closes it, and prints the count.
instructions() {
  command -v valgrind >/dev/null || fail "needs valgrind"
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
  settle $pid
  if [[ "$3" == click:* ]]; then
    xdotool mousemove --window "$id" ${3#click:} click 1
  else
    xdotool windowfocus --sync "$id" key "$3"
  fi
  wait $pid
  # A forked helper (D-Bus autolaunch) reports too; the program's own count comes last.
  grep 'Collected' "$WORK/valgrind.log" | tail -1 | awk '{print $NF}'
  if [[ -n "${PROFILES:-}" ]]; then
    cp "$WORK/callgrind.out" "$PROFILES/$1${4:+$4}.callgrind"
  fi
}

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
