#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A zevodu.dat in UTF-8 with characters Windows-1250 cannot hold, "Menu → Ustawienia ✓",
# opened in the real editor and left without a change. Ctrl+Q asks before writing them
# as "?", naming them (read as a screen reader reads the box), and "Zakończ bez zapisu"
# leaves the file's own bytes; SIGTERM, with nobody to ask, leaves them too and keeps
# the list in the user's state folder; "Zastąp plik" writes them as "?".
source "$(dirname "$0")/accessibility.sh"
source "$(dirname "$0")/common.sh"
start_display
start_accessibility
install_programs zavuvar
cd "$ELSEWHERE"

printf '"%s"\r\n' "Menu → Ustawienia ✓" "Żółw" >"$WORK/utf8.dat"

# start_editor: the editor on the UTF-8 file, past the start's word of its encoding;
# sets editor and window.
start_editor() {
  cp "$WORK/utf8.dat" "$PROGRAM_FOLDER/zevodu.dat"
  launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
  editor=$program_pid
  local message
  message=$(wait_window "Zavuvar Tomvir")
  press "$message" Return
  window=$(wait_window "Zavuvar Tomvir" "$message")
}

# Left with Ctrl+Q: the question names the characters, and the file keeps them.
start_editor
press "$window" ctrl+q
question=$(wait_window "Zavuvar Tomvir" "$window")
atspi tree zavuvar >"$WORK/question.tree"
grep -q 'jest zapisany w kodowaniu UTF-8 i ma znaki' "$WORK/question.tree" ||
  fail "the question: $(cut -f2- "$WORK/question.tree" | tr '\t\n' ': ')"
grep -qx '→✓' "$WORK/question.tree" || fail "the question does not name →✓: $(cat "$WORK/question.tree")"
press "$question" alt+b
wait_exit $editor
[[ $exit_status == 0 ]] || fail "left without saving: status $exit_status: $(cat "$WORK/stderr")"
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/utf8.dat" ||
  fail "left without saving, zevodu.dat holds: $(cat "$PROGRAM_FOLDER/zevodu.dat")"
[[ -z "$(find "$XDG_STATE_HOME" -name 'zevodu-*.dat' 2>/dev/null)" ]] || fail "a list was kept"
echo "Ctrl+Q, without saving: the file's own bytes" >&2

# Ended by a signal: nobody to ask, so both are kept, and standard error says why.
start_editor
kill -TERM $editor
wait_exit $editor
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/utf8.dat" ||
  fail "after SIGTERM zevodu.dat holds: $(cat "$PROGRAM_FOLDER/zevodu.dat")"
mapfile -t kept < <(find "$XDG_STATE_HOME" -name 'zevodu-*.dat')
[[ ${#kept[@]} == 1 ]] || fail "lists kept after SIGTERM: ${kept[*]}"
said=$(cat "$WORK/stderr")
[[ "$said" == *"nie da się zapisać w kodowaniu Windows-1250"*"${kept[0]}"* ]] ||
  fail "after SIGTERM standard error says: $said"
printf '"Menu ? Ustawienia ?"\r\n"\xaf\xf3\xb3w"\r\n' >"$WORK/stored.dat"
cmp -s "${kept[0]}" "$WORK/stored.dat" || fail "the kept list holds: $(od -c "${kept[0]}")"
rm -f "${kept[@]}"
echo "SIGTERM: both kept, status $exit_status" >&2

# Told to replace it, the editor writes the characters as "?".
start_editor
press "$window" ctrl+q
press "$(wait_window "Zavuvar Tomvir" "$window")" alt+z
wait_exit $editor
[[ $exit_status == 0 ]] || fail "replaced: status $exit_status: $(cat "$WORK/stderr")"
expect_tips "replaced" "Menu ? Ustawienia ?" "Żółw"
echo "UTF-8 characters kept unless the user says: ok"
