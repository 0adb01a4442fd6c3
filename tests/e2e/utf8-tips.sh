#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A zevodu.dat saved as UTF-8 by a text editor, in both real programs: the viewer shows
# its Polish letters (read off the tip as a screen reader gets it, through AT-SPI on a
# session bus of the script's own), and the editor tells at start that it stores the
# file in Windows-1250, naming the character that becomes "?", then saves it so once the
# user says so on leaving.
source "$(dirname "$0")/accessibility.sh"
source "$(dirname "$0")/common.sh"
start_display
start_accessibility
install_programs zevodu zavuvar
cd "$ELSEWHERE"

tips=("Widzieliście żółwia?" "Strzałka → w prawo")
printf '"%s"\r\n' "${tips[@]}" >"$PROGRAM_FOLDER/zevodu.dat"
printf '0\r\n' >"$PROGRAM_FOLDER/zevodu.ini"

# The viewer starts on either tip; Alt+N shows the other.
launch "$WORK/stderr" "$PROGRAM_FOLDER/zevodu"
viewer=$program_pid
window=$(wait_window "Tomvir ...")
atspi tip zevodu >"$WORK/shown"
press "$window" alt+n
atspi tip zevodu >>"$WORK/shown"
[[ "$(sort "$WORK/shown")" == "$(printf '%s\n' "${tips[@]}" | sort)" ]] ||
  fail "the viewer showed: $(cat "$WORK/shown")"
press "$window" Escape
wait_exit $viewer
[[ $exit_status == 0 ]] || fail "the viewer ended with status $exit_status: $(cat "$WORK/stderr")"

# The editor's message comes before its window.
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
message=$(wait_window "Zavuvar Tomvir")
atspi tree zavuvar >"$WORK/message.tree"
grep -q 'w kodowaniu UTF-8. Edytor zapisze go w kodowaniu Windows-1250' "$WORK/message.tree" ||
  fail "no word of the encoding at start: $(cut -f2- "$WORK/message.tree" | tr '\t\n' ': ')"
grep -qx '→' "$WORK/message.tree" || fail "the message does not name →: $(cat "$WORK/message.tree")"
press "$message" Return
window=$(wait_window "Zavuvar Tomvir" "$message")
# Saving "→" as "?" is asked about first; "Zastąp plik" says yes.
press "$window" alt+k
press "$(wait_window "Zavuvar Tomvir" "$window")" alt+z
wait_exit $editor
[[ $exit_status == 0 ]] || fail "the editor ended with status $exit_status: $(cat "$WORK/stderr")"
expect_tips "saved by the editor" "Widzieliście żółwia?" "Strzałka ? w prawo"
echo "a tip file in UTF-8 end-to-end: ok"
