#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ordinary ways of working that must not lose a tip, on the real programs: two editors
# on one folder, undo after clearing, save now followed by a kill, a program folder
# whose name is not valid UTF-8, and the close box of a window manager's frame.
source "$(dirname "$0")/common.sh"
start_display
polish_keyboard
install_programs zevodu zavuvar
cp "$SAMPLE_TIPS" "$SAMPLE_SETTINGS" "$PROGRAM_FOLDER/"
sample=$WORK/sample.dat
cp "$SAMPLE_TIPS" "$sample"
cd "$ELSEWHERE"

echo "two editors on one folder" >&2
launch "$WORK/stderr-first" "$PROGRAM_FOLDER/zavuvar"
first=$program_pid
first_window=$(wait_window "Zavuvar Tomvir")
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
second=$program_pid
second_window=$(wait_window "Zavuvar Tomvir" "$first_window")
add_tip "$first_window" "od pierwszego edytora"
press "$first_window" alt+k
wait_exit $first
[[ $exit_status == 0 ]] || fail "the first editor ended with status $exit_status"
expected=$(cat "$sample"; printf '"od pierwszego edytora"\r\n'; echo x)
[[ "$(cat "$PROGRAM_FOLDER/zevodu.dat"; echo x)" == "$expected" ]] || fail "the first editor's tip was not saved"
press "$second_window" alt+k
question=$(wait_window "Zavuvar Tomvir" "$second_window")
press "$question" alt+b
wait_exit $second
[[ $exit_status == 0 ]] || fail "the second editor ended with status $exit_status"
[[ "$(cat "$PROGRAM_FOLDER/zevodu.dat"; echo x)" == "$expected" ]] || fail "the second editor replaced the first one's tips"

echo "undo after clearing" >&2
cp "$sample" "$PROGRAM_FOLDER/zevodu.dat"
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
press "$window" alt+c
press "$window" ctrl+z
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "editor status $exit_status after undo"
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$sample" || fail "undo after clearing did not bring every tip back"

echo "save now, then killed" >&2
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
add_tip "$window" "zapisana od razu"
press "$window" ctrl+s
kill -KILL $editor
wait $editor 2>/dev/null || true
[[ "$(cat "$PROGRAM_FOLDER/zevodu.dat"; echo x)" == "$(cat "$sample"; printf '"zapisana od razu"\r\n'; echo x)" ]] ||
  fail "the tip saved with Ctrl+S is gone after a kill"

echo "a program folder named in Latin-2" >&2
latin2=$WORK/$'porady zap\xb3ata'
mkdir "$latin2"
cp "$PROGRAM_FOLDER"/zevodu "$PROGRAM_FOLDER"/zavuvar "$SAMPLE_SETTINGS" "$latin2/"
cp "$sample" "$latin2/zevodu.dat"
launch "$WORK/stderr" "$latin2/zevodu"
viewer=$program_pid
window=$(wait_window "Tomvir ...")
[[ $(read_number "$window" 25x17+336+208) == 16 ]] || fail "the viewer in a Latin-2 folder does not count 16 tips"
press "$window" Escape
wait_exit $viewer
[[ $exit_status == 0 ]] || fail "viewer in a Latin-2 folder: status $exit_status"
launch "$WORK/stderr" "$latin2/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
add_tip "$window" "w folderze Latin-2"
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "editor in a Latin-2 folder: status $exit_status: $(cat "$WORK/stderr")"
[[ "$(cat "$latin2/zevodu.dat"; echo x)" == "$(cat "$sample"; printf '"w folderze Latin-2"\r\n'; echo x)" ]] ||
  fail "the editor did not save in the Latin-2 folder"
[[ -z "$(ls -A "$ELSEWHERE")" ]] || fail "written to the current directory: $(ls -A "$ELSEWHERE")"
echo "a file size limit" >&2
cp "$sample" "$PROGRAM_FOLDER/zevodu.dat"
# The sample alone is larger than the limit of one kilobyte.
launch "$WORK/stderr" bash -c 'ulimit -f 1; exec "$0"' "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
add_tip "$window" "ponad limit"
press "$window" alt+k
question=$(wait_window "Zavuvar Tomvir" "$window")
kill -0 $editor 2>/dev/null || fail "the editor ended at the file size limit instead of reporting it"
press "$question" alt+b
wait_exit $editor
[[ $exit_status == 0 ]] || fail "editor at the file size limit: status $exit_status"
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$sample" || fail "the file changed at the file size limit"
[[ -z "$(ls -A "$PROGRAM_FOLDER" | grep -v -x -e zavuvar -e zevodu -e zevodu.dat -e zevodu.ini)" ]] ||
  fail "left behind at the file size limit: $(ls -A "$PROGRAM_FOLDER")"

echo "shown centred, and the close box, through a window manager" >&2
source "$(dirname "$0")/desktop.sh"
start_window_manager
cp "$sample" "$PROGRAM_FOLDER/zevodu.dat"
watch_placements
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
expect_centred "$window"
expect_shown_in_place "$window"
add_tip "$window" "zamknięte ramką okna"
close_by_window_manager "$window"
wait_exit $editor
[[ $exit_status == 0 ]] || fail "editor closed by the window manager: status $exit_status"
[[ "$(cat "$PROGRAM_FOLDER/zevodu.dat"; echo x)" == "$(cat "$sample"; printf '"zamkni\xeate ramk\xb9 okna"\r\n'; echo x)" ]] ||
  fail "the close box did not save the tip: $(tail -c 40 "$PROGRAM_FOLDER/zevodu.dat" | od -c)"
echo "ways of working: ok"
