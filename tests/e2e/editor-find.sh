#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Finding in the real editor: Ctrl+F, a query typed without diacritics and one typed
# in Polish capitals, Down to the next tip found, Enter on to the list and Delete
# there remove exactly the tip found, as the saved zevodu.dat shows byte for byte.
source "$(dirname "$0")/common.sh"
start_display
polish_keyboard
install_programs zavuvar
cd "$ELSEWHERE"

tips_file "$PROGRAM_FOLDER/zevodu.dat" "Pierwsza porada" "Żółw idzie powoli" "Koń i wóz" \
  "Dwa małe żółwie" "Ostatnia"
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")

# "zolw" finds both turtles; Down goes from the first to the second.
press "$window" ctrl+f
type_text "$window" "zolw"
press "$window" Down Return Delete ctrl+s
expect_tips '"zolw", Down, Delete' "Pierwsza porada" "Żółw idzie powoli" "Koń i wóz" "Ostatnia"

# Capitals with diacritics find the small letters with them.
press "$window" ctrl+f
type_text "$window" "ŻÓŁW"
press "$window" Return Delete Escape alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "the editor ended with status $exit_status: $(cat "$WORK/stderr")"
expect_tips '"ŻÓŁW", Delete' "Pierwsza porada" "Koń i wóz" "Ostatnia"
echo "finding end-to-end: ok"
