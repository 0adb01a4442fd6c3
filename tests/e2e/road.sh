#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The road of one tip through the real programs: typed into the editor with Polish
# letters, saved on Alt+K in Windows-1250, counted by the viewer at its next start.
source "$(dirname "$0")/common.sh"
start_display
polish_keyboard
install_programs zevodu zavuvar
cp "$SAMPLE_TIPS" "$SAMPLE_SETTINGS" "$PROGRAM_FOLDER/"
before=$(cat "$PROGRAM_FOLDER/zevodu.dat")
count_before=$(grep -c $'\r$' "$PROGRAM_FOLDER/zevodu.dat")

cd "$ELSEWHERE"
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
[[ $(inner_size "$window") == 312x229 ]] || fail "inner size $(inner_size "$window")"
press "$window" alt+d
dialog=$(wait_window "Dodaj Tomvir")
type_text "$dialog" 'Zażółć gęślą, "jaźń"'
press "$dialog" Return
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "the editor did not end with status 0 on Alt+K"

expected=$(printf '%s"Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9, \x84ja\x9f\xf1\x94"\r' "$before"$'\n')
[[ "$(cat "$PROGRAM_FOLDER/zevodu.dat")" == "$expected" ]] ||
  fail "zevodu.dat ends with: $(tail -c 40 "$PROGRAM_FOLDER/zevodu.dat" | od -c)"
[[ ! -e "$ELSEWHERE/zevodu.dat" ]] || fail "tips written to the current directory"

launch "$WORK/stderr" "$PROGRAM_FOLDER/zevodu"
viewer=$program_pid
window=$(wait_window "Tomvir ...")
count=$(read_number "$window" 25x17+336+208)
[[ $count == $((count_before + 1)) ]] || fail "viewer counts $count tips, expected $((count_before + 1))"
press "$window" Escape
wait_exit $viewer
[[ $exit_status == 0 ]] || fail "viewer status"
echo "road of one tip: ok"
