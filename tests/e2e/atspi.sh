#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a screen reader gets, through AT-SPI on a session bus of the script's own: both
# windows as frames or dialogs with their captions, every button, the box and the list
# by name, the tip's name following Alt+N, and Qt's own buttons in Polish.
source "$(dirname "$0")/accessibility.sh"
source "$(dirname "$0")/common.sh"
start_display
install_programs zevodu zavuvar
cp "$SAMPLE_TIPS" "$PROGRAM_FOLDER/"
printf '0\r\n' >"$PROGRAM_FOLDER/zevodu.ini"

start_accessibility

# expect_in TREE-FILE ROLES NAME: some object of one of the roles (a|b) has the name.
expect_in() {
  grep -qP "^\d+\t($2)\t\Q$3\E\$" "$1" || fail "no $2 named \"$3\" in: $(cut -f2- "$1" | tr '\t\n' ': ')"
}

# expect_window TREE-FILE CAPTION: the program's window, at the top of its tree, is a
# frame or a dialog with that caption.
expect_window() {
  grep -qP "^1\t(frame|dialog)\t\Q$2\E\$" "$1" ||
    fail "the window is no frame or dialog named \"$2\": $(grep -P '^1\t' "$1")"
}

# The viewer.
launch "$WORK/stderr" "$PROGRAM_FOLDER/zevodu"
viewer=$program_pid
window=$(wait_window "Tomvir ...")
atspi tree zevodu >"$WORK/viewer.tree"
expect_window "$WORK/viewer.tree" "Tomvir ..."
for name in OK Następny Poprzedni Losowa; do
  expect_in "$WORK/viewer.tree" "push button" "$name"
done
expect_in "$WORK/viewer.tree" "check box" "Pokazuj Tomvir"
before=$(atspi tip zevodu)
[[ -n "$before" ]] || fail "the tip has no accessible name"
press "$window" alt+n
after=$(atspi tip zevodu)
[[ -n "$after" && "$after" != "$before" ]] || fail "Alt+N left the tip's name at \"$after\""
press "$window" Escape
wait_exit $viewer

# The editor, and its input dialog with Qt's own buttons.
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
atspi tree zavuvar >"$WORK/editor.tree"
expect_window "$WORK/editor.tree" "Zavuvar Tomvir"
for name in "Dodaj poradę" "Usuń poradę" Czyść Autor Koniec; do
  expect_in "$WORK/editor.tree" "push button" "$name"
done
expect_in "$WORK/editor.tree" "list|list box" "Lista porad"
press "$window" alt+d
dialog=$(wait_window "Dodaj Tomvir")
atspi tree zavuvar >"$WORK/input.tree"
expect_in "$WORK/input.tree" "dialog" "Dodaj Tomvir"
expect_in "$WORK/input.tree" "push button" "OK"
expect_in "$WORK/input.tree" "push button" "Anuluj"
press "$dialog" Escape
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "the editor ended with status $exit_status"

# Without Qt's Polish catalogue (a qt.conf beside the program points Qt at an empty
# folder) the editor still starts, with Qt's buttons in English.
mkdir "$WORK/no-translations"
printf '[Paths]\nPlugins=%s\nTranslations=%s\n' "$(qtpaths6 -query QT_INSTALL_PLUGINS)" \
  "$WORK/no-translations" >"$PROGRAM_FOLDER/qt.conf"
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
press "$window" alt+d
dialog=$(wait_window "Dodaj Tomvir")
atspi tree zavuvar >"$WORK/input.tree"
expect_in "$WORK/input.tree" "push button" "Cancel"
press "$dialog" Escape
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "the editor without translations ended with status $exit_status"
echo "accessibility end-to-end: ok"
