#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A window framed only after it is shown, by a window manager that starts later (as at
# a session's start) or is too busy to answer in time: the window is centred once it
# is framed, and a move the user makes afterwards stays.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/desktop.sh"
install_programs zevodu zavuvar
cp "$SAMPLE_TIPS" "$PROGRAM_FOLDER/"
printf '0\r\n' >"$PROGRAM_FOLDER/zevodu.ini"

# expect_stays_moved WINDOW PROGRAM: moves the window as its user would and fails if
# it goes back to the centre, as a re-centring left waiting for the frame would do.
expect_stays_moved() {
  x xdotool windowmove "$1" 40 50
  sleep 0.5
  read -r left top _ < <(outer_geometry "$1")
  ((left < 100 && top < 100)) || fail "$2 went back to $left,$top after the user moved it"
}

# stop_all: ends the program, the window manager and the display, for a fresh start.
stop_all() {
  kill $(jobs -p) 2>/dev/null || true
  wait 2>/dev/null || true
}

for case in "zevodu|Tomvir ..." "zavuvar|Zavuvar Tomvir"; do
  program=${case%%|*}
  title=${case#*|}
  echo "$program, framed after it is shown" >&2
  start_display
  launch "$WORK/stderr" "$PROGRAM_FOLDER/$program"
  window=$(wait_window "$title")
  start_window_manager
  expect_centred "$window"
  expect_stays_moved "$window" "$program"
  stop_all

  # Busy at the program's start, the window manager answers the question about the
  # frame too late and frames the window only after it is shown.
  echo "$program, framed late by a busy window manager" >&2
  start_display
  start_window_manager
  # Stopped while still starting, openbox was seen to lose the window altogether.
  sleep 1
  kill -STOP "$wm_pid"
  launch "$WORK/stderr" "$PROGRAM_FOLDER/$program"
  sleep 1
  kill -CONT "$wm_pid"
  window=$(wait_window "$title")
  expect_centred "$window"
  expect_stays_moved "$window" "$program"
  stop_all

  # Read while the window manager is still putting it together, the frame is smaller than
  # the window: the window waits for the frame that is told, and is centred by it.
  echo "$program, framed slowly" >&2
  start_display
  # It takes each window into a frame at once but finishes the frame (size, place,
  # extents) only a second later.
  start_window_manager "${BUILD_DIR:?}/tests/slow_framing_window_manager"
  launch "$WORK/stderr" "$PROGRAM_FOLDER/$program"
  window=$(wait_window "$title")
  expect_centred "$window"
  expect_stays_moved "$window" "$program"
  stop_all
done
