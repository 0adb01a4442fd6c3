#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshots of the real windows under Xvfb: each program on the
# plain set-up, and again under a dark desktop theme (Qt's GTK platform theme with
# Adwaita's dark variant); the editor also while finding, while correcting a tip of
# two lines, and with a notice under its list. Run after a build (./run.sh or
# ./test.sh); needs xvfb, xdotool, xclip, imagemagick and qt6-gtk-platformtheme.
# Usage: docs/screenshots.sh [NAME...]  only the pictures named (editor-find for
# docs/editor-find.png, and so on); with no name, all of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BIN_DIR=$root/build/bin
export SAMPLE_TIPS=$root/build/data/zevodu.dat
export SAMPLE_SETTINGS=$root/data/zevodu.ini
wanted=("$@")
source "$root/tests/e2e/common.sh"
start_display
install_programs zevodu zavuvar
cp "$SAMPLE_TIPS" "$SAMPLE_SETTINGS" "$PROGRAM_FOLDER/"

# shoot PROGRAM TITLE NAME [SHOWN]: starts the program and takes docs/NAME.png of its
# window, or of the window that the function SHOWN prints when given that window.
shoot() {
  [[ ${#wanted[@]} == 0 || " ${wanted[*]} " == *" $3 "* ]] || return 0
  launch "$WORK/stderr" "$PROGRAM_FOLDER/$1"
  local pid=$program_pid window
  window=$(wait_window "$2")
  [[ -z "${4:-}" ]] || window=$("$4" "$window")
  sleep 0.3
  # No time stamps: the same window gives the same bytes.
  x import -window "$window" -define png:exclude-chunks=date,time "$root/docs/$3.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "docs/$3.png written"
}

# A query without diacritics that finds tips with them.
finding() { # WINDOW
  press "$1" ctrl+f
  type_text "$1" "porade"
  press "$1" End
  echo "$1"
}

correcting() { # WINDOW
  press "$1" Return
  wait_window "Popraw Tomvir"
}

# A tip added past the hundred the viewer shows: the notice under the list, too long
# for its place at any font.
adding() { # WINDOW
  press "$1" alt+d
  local dialog
  dialog=$(wait_window "Dodaj Tomvir")
  type_text "$dialog" "Nowa porada"
  press "$dialog" Return
  sleep 0.3
  echo "$1"
}

shoot zevodu "Tomvir ..." viewer
shoot zavuvar "Zavuvar Tomvir" editor
shoot zavuvar "Zavuvar Tomvir" editor-find finding
tips_file "$WORK/two-lines.dat" $'Porada może mieć kilka wierszy.\r\nEnter zaczyna nowy, Ctrl+Enter zatwierdza poprawkę.'
cat "$WORK/two-lines.dat" "$SAMPLE_TIPS" >"$PROGRAM_FOLDER/zevodu.dat"
shoot zavuvar "Zavuvar Tomvir" editor-correct correcting
hundred=()
for n in $(seq 100); do hundred+=("Porada numer $n"); done
tips_file "$PROGRAM_FOLDER/zevodu.dat" "${hundred[@]}"
shoot zavuvar "Zavuvar Tomvir" editor-notice adding
cp "$SAMPLE_TIPS" "$PROGRAM_FOLDER/"
export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
shoot zevodu "Tomvir ..." viewer-dark
shoot zavuvar "Zavuvar Tomvir" editor-dark
