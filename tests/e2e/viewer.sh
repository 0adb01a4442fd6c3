#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real viewer, started from another current directory under a window manager:
# a normal top-level window of fixed size, shown centred where it stays (also at twice
# the size), the show-at-start box stored through the keyboard, Esc, the window manager's
# close, and the error report.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/desktop.sh"
start_display
start_window_manager
install_programs zevodu
cp "$SAMPLE_TIPS" "$PROGRAM_FOLDER/"
printf '0\r\n' >"$PROGRAM_FOLDER/zevodu.ini"

# expect_plain_fixed_window WINDOW: a normal top-level window, as taskbars and window
# switchers list it (neither modal nor transient for another window), with a fixed size
# and neither a minimise nor a maximise button or function.
expect_plain_fixed_window() {
  local props motif
  props=$(x xprop -id "$1" _NET_WM_STATE WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS WM_NORMAL_HINTS)
  grep -q '_NET_WM_STATE_MODAL' <<<"$props" && fail "the viewer is marked modal: $props"
  grep -q '^WM_TRANSIENT_FOR:  not found' <<<"$props" || fail "the viewer is transient: $props"
  grep -qx '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL' <<<"$props" ||
    fail "the viewer is not a normal window: $props"
  # Flags, functions, decorations: minimise and maximise are 8 and 16 among the
  # functions, 32 and 64 among the decorations.
  motif=($(sed -n 's/^_MOTIF_WM_HINTS.* = //p' <<<"$props" | tr -d ','))
  ((${#motif[@]} >= 3 && (motif[0] & 3) == 3 && (motif[1] & 0x18) == 0 && (motif[2] & 0x60) == 0)) ||
    fail "the viewer offers minimise or maximise: $props"
  local minimum maximum
  minimum=$(sed -n 's/.*program specified minimum size: //p' <<<"$props")
  maximum=$(sed -n 's/.*program specified maximum size: //p' <<<"$props")
  [[ -n "$minimum" && "$minimum" == "$maximum" ]] || fail "the viewer's size is not fixed: $props"
}

cd "$ELSEWHERE"
watch_placements
launch "$WORK/stderr" "$PROGRAM_FOLDER/zevodu"
viewer=$program_pid
window=$(wait_window "Tomvir ...")
[[ $(inner_size "$window") == 361x228 ]] || fail "inner size $(inner_size "$window")"
[[ $(read_number "$window" 25x17+336+208) == 16 ]] || fail "count is not 16"
expect_centred "$window"
expect_shown_in_place "$window"
expect_plain_fixed_window "$window"

# From OK, five tabs reach the box: Picture1, the three tip buttons, Check1.
press "$window" Tab Tab Tab Tab Tab space
[[ $(od -An -c "$PROGRAM_FOLDER/zevodu.ini" | tr -d ' ') == '1\r\n' ]] ||
  fail "zevodu.ini holds $(od -An -c "$PROGRAM_FOLDER/zevodu.ini")"
press "$window" space
[[ $(od -An -c "$PROGRAM_FOLDER/zevodu.ini" | tr -d ' ') == '0\r\n' ]] || fail "box not stored as 0"
[[ ! -e "$ELSEWHERE/zevodu.ini" ]] || fail "setting written to the current directory"

press "$window" Escape
wait_exit $viewer
[[ $exit_status == 0 ]] || fail "Esc did not end the viewer with status 0"

# Closed by the window manager, as by the close box: status 0, nothing written.
cp -p "$PROGRAM_FOLDER/zevodu.ini" "$WORK/zevodu.ini.before"
ls -l --time-style=full-iso "$PROGRAM_FOLDER" "$ELSEWHERE" >"$WORK/files.before"
launch "$WORK/stderr" "$PROGRAM_FOLDER/zevodu"
viewer=$program_pid
window=$(wait_window "Tomvir ...")
close_by_window_manager "$window"
wait_exit $viewer
[[ $exit_status == 0 ]] || fail "the window manager's close ended the viewer with status $exit_status"
cmp -s "$PROGRAM_FOLDER/zevodu.ini" "$WORK/zevodu.ini.before" || fail "closing changed zevodu.ini"
ls -l --time-style=full-iso "$PROGRAM_FOLDER" "$ELSEWHERE" | diff "$WORK/files.before" - >&2 ||
  fail "closing wrote to the program folder or the current directory"

# On a screen Qt draws at twice the size, the frame the window manager tells in screen
# pixels is halved before the window is placed with it.
watch_placements
QT_SCALE_FACTOR=2 launch "$WORK/stderr" "$PROGRAM_FOLDER/zevodu"
viewer=$program_pid
window=$(wait_window "Tomvir ...")
expect_centred "$window"
expect_shown_in_place "$window"
press "$window" Escape
wait_exit $viewer

# Without a tip file the viewer reports the error and ends with a failure status.
rm "$PROGRAM_FOLDER/zevodu.dat"
launch "$WORK/stderr" "$PROGRAM_FOLDER/zevodu"
viewer=$program_pid
report=$(wait_window "zevodu")
press "$report" Return
wait_exit $viewer
[[ $exit_status != 0 ]] || fail "missing tip file ended with status 0"
grep -q 'zevodu.dat' "$WORK/stderr" || fail "report does not name zevodu.dat: $(cat "$WORK/stderr")"
echo "viewer end-to-end: ok"
