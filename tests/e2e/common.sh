# SPDX-License-Identifier: MIT
# Helpers for the end-to-end scripts: a private X display, a program folder in a
# temporary place, and waiting for windows. Sourced, not run.
set -euo pipefail

BIN_DIR=${BIN_DIR:?BIN_DIR must name the build folder with the programs}
SAMPLE_TIPS=${SAMPLE_TIPS:?SAMPLE_TIPS must name the sample zevodu.dat}
SAMPLE_SETTINGS=${SAMPLE_SETTINGS:?SAMPLE_SETTINGS must name the sample zevodu.ini}
WORK=$(mktemp -d)
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Recovery files and the marks of writes in place go here, never to the machine's
# own state folder.
export XDG_STATE_HOME=$WORK/state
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

# Now and then a client's connection to Xvfb is refused (seen while many programs
# start at once). These two retry exactly that failure and nothing else.

# x COMMAND...: runs an X client, again if it could not reach the display.
x() {
  local attempt
  for attempt in 1 2 3 4 5; do
    if "$@" 2>"$WORK/x.err"; then
      return 0
    fi
    grep -qiE "open display|connect to display" "$WORK/x.err" || { cat "$WORK/x.err" >&2; return 1; }
    sleep 0.2
  done
  return 1
}

# launch STDERR COMMAND...: starts a program in the background and sets program_pid;
# starts it again if it ended at once because it could not reach the display.
launch() {
  local err=$1 attempt
  shift
  for attempt in 1 2 3 4 5; do
    "$@" 2>"$err" &
    program_pid=$!
    for _ in $(seq 10); do
      kill -0 $program_pid 2>/dev/null || break
      sleep 0.03
    done
    if ! kill -0 $program_pid 2>/dev/null && grep -q "could not connect to display" "$err"; then
      wait $program_pid 2>/dev/null || true
      continue
    fi
    return 0
  done
}

# Starts a private Xvfb. The display number comes from this shell's process id, so
# scripts run side by side ask for different ones; a number in use is skipped. The
# server keeps its state when its last client goes: a key map set before the programs
# start would be reset otherwise.
start_display() {
  local display=$((100 + $$ % 800)) attempt
  for attempt in $(seq 20); do
    display=$((display + 1))
    [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
      kill -0 $XVFB_PID 2>/dev/null || break
      if DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; then
        # The server that answers must be ours, not one that won the number first.
        if [[ "$(cat /tmp/.X$display-lock 2>/dev/null | tr -d ' ')" == "$XVFB_PID" ]]; then
          export DISPLAY=":$display"
          return 0
        fi
        break
      fi
      sleep 0.05
    done
    kill $XVFB_PID 2>/dev/null || true
    wait $XVFB_PID 2>/dev/null || true
  done
  fail "Xvfb did not start: $(tail -3 "$WORK/xvfb.log")"
}

# The command prefix that runs a program as nobody, without a home: root reads and
# writes anything, so what a user may not do is tried as nobody.
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent XDG_RUNTIME_DIR=)

# built_with_address_sanitizer PROGRAM: true when it is. Address space limits do not work
# there: the sanitizer reserves terabytes of it.
built_with_address_sanitizer() {
  grep -q __asan_init "$1"
}

# install PROGRAM...: copies the programs into the program folder.
install_programs() {
  for program in "$@"; do
    cp "$BIN_DIR/$program" "$PROGRAM_FOLDER/"
  done
}

# wait_window TITLE [OTHER]: prints the id of a visible window with exactly that title,
# other than the window OTHER when one is given (a second editor, or a message box that
# takes its window's title).
wait_window() {
  local id
  for _ in $(seq 400); do
    id=$(x xdotool search --onlyvisible --name "^$(printf '%s' "$1" | sed 's/[.[\*^$]/\\&/g')\$" 2>/dev/null |
      grep -vx "${2:-none}" | head -1 || true)
    if [[ -n "$id" ]]; then
      sleep 0.2 # mapped is not yet ready for keys
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  echo "programs running: $(pgrep -a 'zevodu|zavuvar' | tr '\n' ' ')" >&2
  echo "X server $XVFB_PID alive: $(kill -0 $XVFB_PID 2>/dev/null && echo yes || echo no)" >&2
  echo "program output: $(cat "$WORK/stderr" 2>/dev/null)" >&2
  echo "display $DISPLAY answers: $(xdpyinfo >/dev/null 2>&1 && echo yes || echo no); $(ls -la /tmp/.X11-unix/ | tr '\n' ' ')" >&2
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

# focus WINDOW: gives the window the keyboard and waits until it has it.
focus() {
  for _ in $(seq 40); do
    x xdotool windowfocus --sync "$1" || true
    [[ "$(x xdotool getwindowfocus)" == "$1" ]] && { sleep 0.1; return 0; }
    sleep 0.05
  done
  fail "window $1 did not take the keyboard"
}

# press WINDOW KEY...: gives the window the keyboard, then sends the keys.
press() {
  local window=$1
  shift
  focus "$window"
  x xdotool key --delay 50 "$@"
  sleep 0.2
}

# polish_keyboard: puts the Polish letters on spare keys, so that typing them needs no
# remapping while a program reads keys (a remapped key may arrive before the new map).
# Call before the programs start.
polish_keyboard() {
  local letters=(aogonek cacute eogonek lstroke nacute oacute sacute zacute zabovedot) free i
  # Keys with no symbols at all (keycode 8 is not a real key); modifier keys have some.
  mapfile -t free < <(x xmodmap -pke | awk '$4 == "" && $2 > 8 {print $2}')
  [[ ${#free[@]} -ge ${#letters[@]} ]] || fail "no spare keys for the Polish letters"
  for i in "${!letters[@]}"; do
    x xmodmap -e "keycode ${free[i]} = ${letters[i]} ${letters[i]^}"
  done
}

# type_text WINDOW TEXT: types the text into the focused line of the window, then
# reads it back through the clipboard and types it again if a key was lost on the way.
type_text() {
  local attempt
  for attempt in 1 2 3; do
    focus "$1"
    x xdotool key ctrl+a BackSpace
    x xdotool type --delay 50 -- "$2"
    x xdotool key ctrl+a ctrl+c
    sleep 0.2
    [[ "$(x xclip -o -selection clipboard)" == "$2" ]] && return 0
    echo "typed text came out as: $(x xclip -o -selection clipboard)" >&2
  done
  fail "could not type \"$2\""
}

# add_tip WINDOW TEXT: adds a tip through the editor's "Dodaj poradę" dialog.
add_tip() {
  press "$1" alt+d
  local dialog
  dialog=$(wait_window "Dodaj Tomvir")
  type_text "$dialog" "$2"
  press "$dialog" Return
}

# tips_file FILE TIP...: the tips as the editor stores them, one quoted line each in
# Windows-1250, converted by iconv rather than by the programs' own code.
tips_file() {
  local file=$1
  shift
  printf '"%s"\r\n' "$@" | iconv -f UTF-8 -t WINDOWS-1250 >"$file"
}

# expect_tips WHAT TIP...: fails unless zevodu.dat in the program folder holds just
# these tips, byte for byte, within a moment (a save by a key comes after the key).
expect_tips() {
  local what=$1
  shift
  tips_file "$WORK/expected.dat" "$@"
  becomes_same "$PROGRAM_FOLDER/zevodu.dat" "$WORK/expected.dat" ||
    fail "$what: zevodu.dat holds: $(iconv -f WINDOWS-1250 -t UTF-8 "$PROGRAM_FOLDER/zevodu.dat" 2>&1 | tr '\r\n' ' ')"
}

# becomes_same FILE EXPECTED: true once FILE holds the bytes of EXPECTED, within 2 s; a
# save that follows a key comes a little after it.
becomes_same() {
  for _ in $(seq 40); do
    cmp -s "$1" "$2" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

inner_size() {
  x xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# read_number WINDOW GEOMETRY: the digits shown in that part of the window.
read_number() {
  x import -window "$1" "$WORK/shot.png"
  convert "$WORK/shot.png" -crop "$2" -scale 400% -colorspace Gray -bordercolor white \
    -border 20 "$WORK/digits.png"
  tesseract "$WORK/digits.png" - --psm 7 -c tessedit_char_whitelist=0123456789 2>/dev/null |
    tr -d '[:space:]'
}

# choose_file TITLE PATH: types the path into the file dialog of that title and takes it.
choose_file() {
  local dialog
  dialog=$(wait_window "$1")
  type_text "$dialog" "$2"
  press "$dialog" Return
  for _ in $(seq 100); do
    x xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  fail "the dialog \"$1\" stayed open with $2"
}
