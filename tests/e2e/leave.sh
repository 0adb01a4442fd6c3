#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real editor left without its close box, each time with a tip just added through
# "Dodaj Tomvir": SIGTERM, SIGHUP, SIGINT, the session manager's request before a
# shutdown, the window destroyed by another program and the X server gone all save
# that tip, byte for byte as closing the window would. A tip file that could not be
# read at start is left alone, with the reason on standard error.
source "$(dirname "$0")/common.sh"
start_display
polish_keyboard
install_programs zavuvar
cd "$ELSEWHERE"

before=$'"pierwsza"\r\n"druga, z przecinkiem"\r\n'
# "Koniec: żółw" in Windows-1250, as the editor writes it.
printf '%s"Koniec: \xbf\xf3\xb3w"\r\n' "$before" >"$WORK/expected.dat"

# start_with_added_tip [COMMAND PREFIX...]: starts the editor on the two tips, adds
# "Koniec: żółw" with the dialog, and sets editor and window.
start_with_added_tip() {
  printf '%s' "$before" >"$PROGRAM_FOLDER/zevodu.dat"
  launch "$WORK/stderr" "$@" "$PROGRAM_FOLDER/zavuvar"
  editor=$program_pid
  window=$(wait_window "Zavuvar Tomvir")
  press "$window" alt+d
  local dialog
  dialog=$(wait_window "Dodaj Tomvir")
  type_text "$dialog" 'Koniec: żółw'
  press "$dialog" Return
  sleep 0.2
}

# expect_saved HOW STATUS: the editor ended with that status, zevodu.dat holds the two
# tips and the added one, and nothing else was written.
expect_saved() {
  wait_exit $editor
  [[ $exit_status == "$2" ]] || fail "$1: status $exit_status: $(cat "$WORK/stderr")"
  cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/expected.dat" ||
    fail "$1: zevodu.dat holds: $(od -c "$PROGRAM_FOLDER/zevodu.dat" | tail -4)"
  [[ ! -e "$ELSEWHERE/zevodu.dat" ]] || fail "$1: tips written to the current directory"
  left=$(ls -A "$PROGRAM_FOLDER" | grep -v -x -e zavuvar -e zevodu.dat || true)
  [[ -z "$left" ]] || fail "$1: left behind: $left"
  echo "$1: saved" >&2
}

# A script's background job starts with SIGINT ignored, and the editor leaves an
# ignored signal ignored; Ctrl+C reaches a program in the foreground of a terminal,
# which has it at its default.
for signal in TERM HUP INT; do
  start_with_added_tip env --default-signal=INT
  kill -$signal $editor
  expect_saved "SIG$signal" 0
done

start_with_added_tip
x xdotool windowclose "$window"
expect_saved "window destroyed" 0

# A signal while a dialog is up: the dialog is closed as by Cancel, its text is not added.
start_with_added_tip
press "$window" alt+d
type_text "$(wait_window "Dodaj Tomvir")" 'nie dodana'
kill -TERM $editor
expect_saved "SIGTERM with the dialog open" 0

# The tip file removed since the start: nothing is left to replace, the list is written.
start_with_added_tip
rm "$PROGRAM_FOLDER/zevodu.dat"
kill -TERM $editor
expect_saved "SIGTERM after zevodu.dat was removed" 0

# Another writer since the start, then a signal: nobody can choose, so both stay. The
# other writer's bytes in zevodu.dat, the editor's list in a new file of the user's
# state folder, which standard error names.
start_with_added_tip env --default-signal=INT
printf '"inny edytor"\r\n' >"$WORK/other.dat"
cp "$WORK/other.dat" "$PROGRAM_FOLDER/zevodu.dat"
kill -TERM $editor
wait_exit $editor
[[ $exit_status == 1 ]] || fail "second writer: status $exit_status: $(cat "$WORK/stderr")"
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/other.dat" ||
  fail "second writer: zevodu.dat holds: $(od -c "$PROGRAM_FOLDER/zevodu.dat" | tail -3)"
mapfile -t kept < <(find "$XDG_STATE_HOME/zevodu" -name 'zevodu-*.dat')
[[ ${#kept[@]} == 1 ]] || fail "second writer: kept files: ${kept[*]}"
cmp -s "${kept[0]}" "$WORK/expected.dat" ||
  fail "second writer: the kept file holds: $(od -c "${kept[0]}" | tail -4)"
grep -qF "${kept[0]}" "$WORK/stderr" || fail "second writer: standard error: $(cat "$WORK/stderr")"
echo "second writer: both kept, the list in ${kept[0]}" >&2

# The next start offers the kept list: brought in after the selected first tip, it is
# saved on leaving beside the other writer's tip.
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
press "$(wait_window "Zavuvar Tomvir")" alt+z
sleep 0.3
press "$(wait_window "Zavuvar Tomvir")" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "kept list offered: status $exit_status: $(cat "$WORK/stderr")"
printf '"inny edytor"\r\n%s"Koniec: \xbf\xf3\xb3w"\r\n' "$before" >"$WORK/imported.dat"
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/imported.dat" ||
  fail "kept list offered: zevodu.dat holds: $(od -c "$PROGRAM_FOLDER/zevodu.dat" | tail -4)"
echo "kept list offered: imported and saved" >&2
rm -r "$XDG_STATE_HOME/zevodu"

# A tip file that could not be read: SIGTERM while the start's message is up.
rm -f "$PROGRAM_FOLDER/zevodu.dat"
mkdir "$PROGRAM_FOLDER/zevodu.dat"
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
wait_window "Zavuvar Tomvir" >/dev/null
kill -TERM $editor
wait_exit $editor
[[ $exit_status != 0 ]] || fail "unreadable file: the editor ended with status 0"
[[ -d "$PROGRAM_FOLDER/zevodu.dat" ]] || fail "unreadable file: the folder was replaced"
grep -q 'plik „zevodu.dat” nie został wczytany w całości' "$WORK/stderr" ||
  fail "unreadable file: standard error holds: $(cat "$WORK/stderr")"
[[ -n $(find "$XDG_STATE_HOME/zevodu" -name 'zevodu-*.dat') ]] ||
  fail "unreadable file: the editor's list was not kept beside it"
echo "unreadable file: kept, status $exit_status" >&2
rmdir "$PROGRAM_FOLDER/zevodu.dat"
# The next start would tell of the kept list first.
rm -r "$XDG_STATE_HOME/zevodu"

# The session manager asks for a save before a shutdown: the tip is in the file by the
# time the editor reports the save done, the user was not asked and the shutdown not
# cancelled, and the editor ends without being told to.
coproc MANAGER { "${BUILD_DIR:?}/tests/tiny_session_manager"; }
# Copies, as bash drops the coprocess's own once it ends, maybe before its last line is read.
exec {from_manager}<&"${MANAGER[0]}" {to_manager}>&"${MANAGER[1]}"
manager_says() { # LINE
  local line
  read -r -t 10 line <&$from_manager || fail "session manager: nothing where \"$1\" was due"
  [[ $line == "$1" ]] || fail "session manager: \"$line\" where \"$1\" was due"
}
read -r -t 10 address <&$from_manager || fail "the session manager did not start"
start_with_added_tip env SESSION_MANAGER="$address"
manager_says "registered"
echo end >&$to_manager
manager_says "asked to save for a shutdown"
manager_says "save done: success"
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/expected.dat" ||
  fail "session end: the tip was not in the file when the editor reported its save done"
manager_says "closed"
expect_saved "session end" 0

# Last, as it takes the display: Qt ends the program with status 1 when the X server goes.
# Told to stop rather than killed, the server leaves no lock behind for later scripts.
start_with_added_tip
kill -TERM $XVFB_PID
expect_saved "X server stopped" 1
echo "ways out: ok"
