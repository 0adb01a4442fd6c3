#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor under an address space limit (ulimit -v): a tip typed, then an import of a
# million tips, then Ctrl+F, then Alt+K. At every limit tried the import either goes in,
# or is refused with a box and the list as it was, before the list box could run out of
# room; finding and the save work either way, the editor ends with status 0, and the
# typed tip is in "zevodu.dat". The limits are halved down to the lowest one the import
# goes in at, so the last ones tried lie on either side of where its room runs out.
source "$(dirname "$0")/common.sh"
if built_with_address_sanitizer "$BIN_DIR/zavuvar"; then
  echo "low memory import: skipped, the editor is built with the address sanitizer" >&2
  exit 0
fi
start_display
install_programs zavuvar
cd "$ELSEWHERE"

tips=1000000
awk -v tips=$tips 'BEGIN { for (i = 0; i < tips; ++i) printf "%d\n", i }' >"$WORK/import.txt"

# settled PID: true once the program has slept at three looks in a row, its work done
# (or a box up); false when it ended.
settled() {
  local asleep=0
  for _ in $(seq 1200); do
    kill -0 "$1" 2>/dev/null || return 1
    if [[ "$(awk '{print $3}' "/proc/$1/stat")" == S ]]; then
      asleep=$((asleep + 1))
    else
      asleep=0
    fi
    ((asleep >= 3)) && return 0
    sleep 0.1
  done
  fail "the editor was still busy after two minutes"
}

# shown NAME [OTHER]: the id of a visible window of that name other than OTHER, if any.
shown() {
  x xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${2:-none}" | head -1 || true
}

# run_at LIMIT: the editor's run at that limit in KiB. Sets outcome to "refused" or
# "imported".
run_at() {
  local limit=$1 editor window dialog box report
  tips_file "$PROGRAM_FOLDER/zevodu.dat" "Pierwsza porada" "Druga porada"
  launch "$WORK/stderr" bash -c "ulimit -v $limit && exec \"$PROGRAM_FOLDER/zavuvar\""
  editor=$program_pid
  window=$(wait_window "Zavuvar Tomvir")
  add_tip "$window" "Wpisana porada"
  press "$window" ctrl+i
  dialog=$(wait_window "Importuj porady")
  type_text "$dialog" "$WORK/import.txt"
  press "$dialog" Return
  settled $editor || fail "at $limit KiB the import ended the editor: $(cat "$WORK/stderr")"
  box=$(shown "Zavuvar Tomvir" "$window")
  if [[ -n "$box" ]]; then
    outcome=refused
    press "$box" Return
  else
    outcome=imported
  fi
  press "$window" ctrl+f
  settled $editor || fail "at $limit KiB finding ended the editor ($outcome): $(cat "$WORK/stderr")"
  report=$(shown zavuvar)
  if [[ -n "$report" ]]; then
    kill -KILL $editor
    fail "at $limit KiB finding put up the run-time error report ($outcome)"
  fi
  press "$window" Escape alt+k
  wait_exit $editor
  ((exit_status < 128)) || fail "at $limit KiB the editor died of signal $((exit_status - 128)) ($outcome)"
  [[ $exit_status == 0 ]] || fail "at $limit KiB the editor ended with status $exit_status ($outcome): $(cat "$WORK/stderr")"
  if [[ $outcome == refused ]]; then
    expect_tips "at $limit KiB, the import refused" "Pierwsza porada" "Druga porada" "Wpisana porada"
  else
    [[ $(wc -l <"$PROGRAM_FOLDER/zevodu.dat") == $((tips + 3)) ]] ||
      fail "at $limit KiB the import went in, but the file holds $(wc -l <"$PROGRAM_FOLDER/zevodu.dat") tips"
    grep -qx $'"Wpisana porada"\r' "$PROGRAM_FOLDER/zevodu.dat" ||
      fail "at $limit KiB the typed tip was not saved"
  fi
  echo "$limit KiB: $outcome" >&2
}

low=$((256 * 1024))
high=$((1024 * 1024))
run_at $low
[[ $outcome == refused ]] || fail "the import went in at $low KiB: the limits tried are too low"
run_at $high
[[ $outcome == imported ]] || fail "the import did not go in at $high KiB"
while ((high - low > 8192)); do
  middle=$(((low + high) / 2))
  run_at $middle
  if [[ $outcome == imported ]]; then high=$middle; else low=$middle; fi
done
echo "low memory import: $tips tips go in from $high KiB and are refused below" >&2
