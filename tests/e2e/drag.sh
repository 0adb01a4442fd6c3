#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tips are reordered by dragging them in the real editor's list: a tip dropped onto
# the middle of another row lands beside it and overwrites nothing, and the order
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

# The rows as the program draws them: the first tip is selected at start, so its
# highlight, read down a column of the list, gives the first row's top and height.
x import -window "$window" "$WORK/list.png"
column=30
mapfile -t blue < <(convert "$WORK/list.png" -crop "1x120+$column+0" +repage -depth 8 txt:- |
  awk -F'[(,)]' 'NR > 1 && $5 > $3 + 60 {sub(/:.*/, "", $2); print $2}')
[[ ${#blue[@]} -gt 5 ]] || fail "no selected row found in the list"
top=${blue[0]}
height=$((${blue[-1]} - top + 1))
echo "first row: top $top, height $height" >&2

# Drag the first tip onto the middle of the second row (its lower half, so after it).
row_middle() { echo $((Y + top + $1 * height + height / 2 + 1)); }
x xdotool mousemove $((X + column)) "$(row_middle 0)" mousedown 1 sleep 0.3 \
  mousemove $((X + column)) $(($(row_middle 0) + height / 2)) sleep 0.2 \
  mousemove $((X + column)) "$(row_middle 1)" sleep 0.3 mouseup 1
sleep 0.3
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "editor status $exit_status"
[[ "$(cat "$PROGRAM_FOLDER/zevodu.dat")" == $'"druga"\r\n"pierwsza"\r\n"trzecia"\r' ]] ||
  fail "saved after a drop on a row: $(tr -d '\r' <"$PROGRAM_FOLDER/zevodu.dat" | tr '\n' ' ')"
echo "drag onto a row: ok"
