# Helpers for the end-to-end scripts: a private X display, a program folder in a
# temporary place, and waiting for windows. Sourced, not run.
set -euo pipefail

BIN_DIR=${BIN_DIR:?BIN_DIR must name the build folder with the programs}
SAMPLE_TIPS=${SAMPLE_TIPS:?SAMPLE_TIPS must name the sample zevodu.dat}
SAMPLE_SETTINGS=${SAMPLE_SETTINGS:?SAMPLE_SETTINGS must name the sample zevodu.ini}
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
PROGRAM_FOLDER=$WORK/programs
ELSEWHERE=$WORK/elsewhere
mkdir -p "$PROGRAM_FOLDER" "$ELSEWHERE"

cleanup() {
  local pids
  pids=$(jobs -p)
  [[ -n "$pids" ]] && kill $pids 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

start_display() {
  local fd_file=$WORK/display
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>"$WORK/xvfb.log" &
  for _ in $(seq 100); do
    [[ -s "$fd_file" ]] && break
    sleep 0.05
  done
  [[ -s "$fd_file" ]] || fail "Xvfb did not start"
  export DISPLAY=:$(head -1 "$fd_file")
}

# install PROGRAM...: copies the programs into the program folder.
install_programs() {
  for program in "$@"; do
    cp "$BIN_DIR/$program" "$PROGRAM_FOLDER/"
  done
}

# wait_window TITLE: prints the id of the visible window with exactly that title.
wait_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[.[\*^$]/\\&/g')\$" 2>/dev/null | head -1 || true)
    if [[ -n "$id" ]]; then
      sleep 0.1 # mapped is not yet ready for keys
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  fail "no window \"$1\"; X server: $(tail -3 "$WORK/xvfb.log"); windows: $(xwininfo -root -tree | grep -o '"[^"]*": (' | sort | uniq -c | tr '\n' ' ')"
}

# wait_exit PID: waits up to 10 s for the program to end and sets exit_status.
# Not in a subshell: only the shell that started the program can wait for it.
wait_exit() {
  local pid=$1
  for _ in $(seq 200); do
    if ! kill -0 "$pid" 2>/dev/null; then
      exit_status=0
      wait "$pid" || exit_status=$?
      return 0
    fi
    sleep 0.05
  done
  fail "program $pid did not end"
}

# press WINDOW KEY...: gives the window the keyboard, then sends the keys.
press() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window" key --delay 50 "$@"
  sleep 0.2
}

inner_size() {
  xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# read_number WINDOW GEOMETRY: the digits shown in that part of the window.
read_number() {
  import -window "$1" "$WORK/shot.png"
  convert "$WORK/shot.png" -crop "$2" -scale 400% -colorspace Gray -bordercolor white \
    -border 20 "$WORK/digits.png"
  tesseract "$WORK/digits.png" - --psm 7 -c tessedit_char_whitelist=0123456789 2>/dev/null |
    tr -d '[:space:]'
}
