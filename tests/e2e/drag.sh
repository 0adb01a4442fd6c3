#!/usr/bin/env bash
# Tips are reordered by dragging them in the real editor's list, and the order
# saved is the order shown.
source "$(dirname "$0")/common.sh"
start_display
install_programs zavuvar
printf '"pierwsza"\r\n"druga"\r\n"trzecia"\r\n' >"$PROGRAM_FOLDER/zevodu.dat"
cd "$ELSEWHERE"
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
eval "$(x xdotool getwindowgeometry --shell "$window")"
# List1 starts 8 pixels from the left and 16 from the top; rows are about 17 high.
x xdotool mousemove $((X + 30)) $((Y + 24)) mousedown 1 sleep 0.3 \
  mousemove $((X + 30)) $((Y + 40)) sleep 0.2 mousemove $((X + 30)) $((Y + 55)) sleep 0.2 \
  mousemove $((X + 30)) $((Y + 62)) sleep 0.3 mouseup 1
sleep 0.3
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "editor status $exit_status"
[[ "$(cat "$PROGRAM_FOLDER/zevodu.dat")" == $'"druga"\r\n"trzecia"\r\n"pierwsza"\r' ]] ||
  fail "saved order: $(tr -d '\r' <"$PROGRAM_FOLDER/zevodu.dat" | tr '\n' ' ')"
echo "drag to reorder: ok"
