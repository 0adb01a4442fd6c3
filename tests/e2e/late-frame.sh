#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A window manager that starts after the window is shown, as at a session's start: the
# window is centred once it is framed, and a move the user makes afterwards stays.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/desktop.sh"
install_programs zevodu zavuvar
cp "$SAMPLE_TIPS" "$PROGRAM_FOLDER/"
printf '0\r\n' >"$PROGRAM_FOLDER/zevodu.ini"

for case in "zevodu|Tomvir ..." "zavuvar|Zavuvar Tomvir"; do
  program=${case%%|*}
  title=${case#*|}
  echo "$program, framed after it is shown" >&2
  start_display
  launch "$WORK/stderr" "$PROGRAM_FOLDER/$program"
  pid=$program_pid
  window=$(wait_window "$title")
  start_window_manager
  expect_centred "$window"

  x xdotool windowmove "$window" 40 50
  sleep 0.5
  read -r left top _ < <(outer_geometry "$window")
  ((left < 100 && top < 100)) || fail "$program went back to $left,$top after the user moved it"

  # The program, the window manager and the display, for a fresh start without one.
  kill $(jobs -p) 2>/dev/null || true
  wait 2>/dev/null || true
done
