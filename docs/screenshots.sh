#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshots of the real windows under Xvfb: each program on the
# plain set-up, and again under a dark desktop theme (Qt's GTK platform theme with
# Adwaita's dark variant). Run after a build (./run.sh or ./test.sh); needs xvfb,
# xdotool, imagemagick and qt6-gtk-platformtheme.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BIN_DIR=$root/build/bin
export SAMPLE_TIPS=$root/build/data/zevodu.dat
export SAMPLE_SETTINGS=$root/data/zevodu.ini
source "$root/tests/e2e/common.sh"
start_display
install_programs zevodu zavuvar
cp "$SAMPLE_TIPS" "$SAMPLE_SETTINGS" "$PROGRAM_FOLDER/"

shoot() { # PROGRAM TITLE OUTPUT
  launch "$WORK/stderr" "$PROGRAM_FOLDER/$1"
  local pid=$program_pid window
  window=$(wait_window "$2")
  sleep 0.3
  x import -window "$window" "$3"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
shoot zevodu "Tomvir ..." "$root/docs/viewer.png"
shoot zavuvar "Zavuvar Tomvir" "$root/docs/editor.png"
export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
shoot zevodu "Tomvir ..." "$root/docs/viewer-dark.png"
shoot zavuvar "Zavuvar Tomvir" "$root/docs/editor-dark.png"
echo "docs/viewer.png, docs/editor.png and their -dark twins written"
