#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tips from a text file and to one, through the real editor's own file dialogs: Ctrl+I
# imports a UTF-8 file of one tip a line after the selected tip, Ctrl+E exports the
# list as UTF-8 text, and Alt+K saves the imported tips in Windows-1250.
source "$(dirname "$0")/common.sh"
start_display
polish_keyboard
install_programs zavuvar
cd "$ELSEWHERE"

tips_file "$PROGRAM_FOLDER/zevodu.dat" "Pierwsza porada" "Druga porada" "Trzecia porada"
mkdir "$WORK/texts"
printf 'Źródło wiedzy\nGęślą jaźń, „cytat”\n' >"$WORK/texts/źródła.txt"
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")

# The second tip selected: the imported ones come after it.
press "$window" Down ctrl+i
choose_file "Importuj porady" "$WORK/texts/źródła.txt"
press "$window" ctrl+e
choose_file "Eksportuj porady" "$WORK/texts/wyjście.txt"
printf '%s\n' "Pierwsza porada" "Druga porada" "Źródło wiedzy" "Gęślą jaźń, „cytat”" \
  "Trzecia porada" >"$WORK/exported.txt"
becomes_same "$WORK/texts/wyjście.txt" "$WORK/exported.txt" ||
  fail "the exported file holds: $(tr '\n' '|' <"$WORK/texts/wyjście.txt" 2>&1)"

press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "the editor ended with status $exit_status: $(cat "$WORK/stderr")"
expect_tips "import after the second tip" "Pierwsza porada" "Druga porada" "Źródło wiedzy" \
  "Gęślą jaźń, „cytat”" "Trzecia porada"
echo "import and export end-to-end: ok"
