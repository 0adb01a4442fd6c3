# SPDX-License-Identifier: MIT
# Helpers for end-to-end scripts that need a desktop on their private display: a window
# manager that frames windows and closes them as a user's click on the close box does,
# and a window's outer geometry. Sourced after common.sh and start_display.

# start_window_manager [COMMAND...]: starts a window manager, openbox with its stock
# settings unless COMMAND names another, waits until it runs and sets wm_pid.
start_window_manager() {
  local manager=("$@") name=${1:-openbox} attempt pid
  if ((${#manager[@]} == 0)); then
    command -v openbox >/dev/null || fail "needs openbox (scripts/setup.sh test installs it)"
    mkdir -p "$WORK/config"
    manager=(env XDG_CONFIG_HOME="$WORK/config" openbox --sm-disable)
  fi
  # Like any client, a window manager is now and then refused by Xvfb at once: start it
  # again.
  for attempt in 1 2 3 4 5; do
    "${manager[@]}" >"$WORK/wm.log" 2>&1 &
    pid=$!
    for _ in $(seq 200); do
      if x xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        wm_pid=$pid
        return 0
      fi
      kill -0 $pid 2>/dev/null || break
      sleep 0.05
    done
    grep -qE "Failed to open the display|no display" "$WORK/wm.log" || break
    wait $pid 2>/dev/null || true
  done
  fail "${name##*/} did not start: $(tail -3 "$WORK/wm.log")"
}

# outer_geometry WINDOW: "left top width height" of the window with its frame, once the
# window manager has told the frame.
outer_geometry() {
  local extents= left right top bottom
  for _ in $(seq 100); do
    extents=$(x xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ',')
    [[ -n "$extents" ]] && break
    sleep 0.05
  done
  [[ -n "$extents" ]] || fail "the window manager gave window $1 no frame"
  read -r left right top bottom <<<"$extents"
  x xwininfo -id "$1" | awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
    /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $2} /Height:/ {h = $2}
    END {print x - l, y - t, w + l + r, h + t + b}'
}

# expect_centred WINDOW: fails unless the outer window's centre is the screen's, to a
# pixel. Waits a little: the window is centred again once its frame is known.
expect_centred() {
  local screen_w screen_h left top width height dx dy
  read -r screen_w screen_h < <(x xdotool getdisplaygeometry)
  for _ in $(seq 40); do
    read -r left top width height < <(outer_geometry "$1")
    dx=$((2 * left + width - screen_w))
    dy=$((2 * top + height - screen_h))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) && return 0
    sleep 0.05
  done
  fail "outer window $width x $height at $left,$top is not centred on the $screen_w x $screen_h screen"
}

# watch_placements: from now on records where the window manager puts top-level windows
# (their frames), for expect_shown_in_place.
watch_placements() {
  xev -root -event substructure >"$WORK/placements.log" 2>&1 &
  placement_watch=$!
  # xev listens once it runs: a message sent to the root window shows it does.
  for _ in $(seq 100); do
    x xdotool set_desktop 0
    grep -q ClientMessage "$WORK/placements.log" && return 0
    sleep 0.05
  done
  fail "xev does not report the root window's events"
}

# top_level_of WINDOW: the window, or the frame around it, that is a child of the root.
top_level_of() {
  local id=$1 root parent
  for _ in $(seq 10); do
    read -r root parent < <(x xwininfo -tree -id "$id" |
      awk '/Root window id:/ {r = $4} /Parent window id:/ {p = $4} END {print r, p}')
    [[ $parent == "$root" ]] && break
    id=$parent
  done
  printf '0x%x\n' "$id"
}

# expect_shown_in_place WINDOW: fails unless the window (its frame) was shown while
# watched and did not move after that, as a window centred only once its frame is
# drawn does, visibly. Ends the watch.
expect_shown_in_place() {
  local frame moves
  frame=$(top_level_of "$1")
  sleep 0.5 # a move comes at once after the frame is drawn
  kill "$placement_watch" 2>/dev/null || true
  wait "$placement_watch" 2>/dev/null || true
  moves=$(awk -v frame="$frame" '
    /^[A-Za-z]+ event,/ { kind = $1; next }
    kind == "" { next }
    {
      line = kind; kind = ""
      if (!match($0, /window 0x[0-9a-f]+/)) next
      id = substr($0, RSTART + 7, RLENGTH - 7)
      if (id != frame) next
      if (line == "MapNotify") { shown = at; print "shown"; next }
      if (line == "UnmapNotify" || line == "DestroyNotify") { shown = ""; next }
      if (line != "CreateNotify" && line != "ConfigureNotify") next
      if (!match($0, /\(-?[0-9]+,-?[0-9]+\)/)) next
      at = substr($0, RSTART, RLENGTH)
      if (shown != "" && at != shown) print "shown at " shown " moved to " at
    }' "$WORK/placements.log")
  grep -qx shown <<<"$moves" || fail "window $1 (frame $frame) was not shown while watched"
  moves=$(grep -vx shown <<<"$moves" || true)
  [[ -z "$moves" ]] || fail "window $1 (frame $frame) $moves"
}

# close_by_window_manager WINDOW: asks the window manager to close the window, as its
# close box does (openbox sends the program WM_DELETE_WINDOW on Alt+F4).
close_by_window_manager() {
  press "$1" alt+F4
}
