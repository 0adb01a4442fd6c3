#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real editor saving 100,000 tips is killed with SIGKILL the moment its save first
# writes in the program folder, and at moments after it: the tip file then holds
# exactly the old bytes or exactly the new ones. The first write is a file other than
# the known ones appearing (the save's temporary file, whatever its name, named or
# not) or the tip file itself changing; a save that emptied or cut the tip file before
# writing it would be caught by the first kills of every run.
source "$(dirname "$0")/common.sh"
start_display
install_programs zavuvar

# Bare fields, so that the editor's save (which quotes them) differs from the old file;
# long ones, so that the save lasts longer than the watch takes to see it begin.
pad=$(head -c 200 /dev/zero | tr '\0' x)
seq -f "tip number %g $pad" 1 100000 | sed 's/$/\r/' >"$WORK/old.dat"
sed 's/^\(.*\)\r$/"\1"\r/' "$WORK/old.dat" >"$WORK/new.dat"

# watch_folder: starts a watch that ends at the first change in the program folder,
# and sets watcher once it is in place. Reading does not count: the editor reads the
# tip file at start and may again before it writes.
watch_folder() {
  inotifywait -t 20 -e modify,attrib,create,delete,moved_from,moved_to,close_write \
    "$PROGRAM_FOLDER" >"$WORK/watch.out" 2>"$WORK/watch.err" &
  watcher=$!
  for _ in $(seq 200); do
    grep -q "Watches established" "$WORK/watch.err" && return 0
    sleep 0.01
  done
  fail "the folder watch did not start: $(cat "$WORK/watch.err")"
}

old=0
new=0
leftovers=0
for delay in 0 0 0 0 0.001 0.002 0.004 0.008 0.015 0.03 0.06 0.2; do
  cp "$WORK/old.dat" "$PROGRAM_FOLDER/zevodu.dat"
  cd "$ELSEWHERE"
  # At the lowest priority, so that the watch and the kill overtake its save.
  launch "$WORK/stderr" nice -n 19 "$PROGRAM_FOLDER/zavuvar"
  editor=$program_pid
  window=$(wait_window "Zavuvar Tomvir")
  focus "$window"
  watch_folder
  x xdotool key alt+k
  wait $watcher || fail "no write in the program folder within 20 s of Alt+K"
  [[ $delay == 0 ]] || sleep "$delay"
  kill -KILL $editor 2>/dev/null || true
  wait $editor 2>/dev/null || true
  echo "killed ${delay}s after the first write: $(cat "$WORK/watch.out")" >&2
  if cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/old.dat"; then
    old=$((old + 1))
  elif cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/new.dat"; then
    new=$((new + 1))
  else
    fail "killed ${delay}s after the save began, zevodu.dat is neither the old nor the new file ($(wc -c <"$PROGRAM_FOLDER/zevodu.dat") bytes)"
  fi
  # Killed between naming its finished temporary file and putting it in place, the
  # save leaves that file; anything less than the whole new list is a fault.
  for file in $(ls -A "$PROGRAM_FOLDER" | grep -v -x -e zavuvar -e zevodu.dat || true); do
    cmp -s "$PROGRAM_FOLDER/$file" "$WORK/new.dat" ||
      fail "left behind after a kill ${delay}s after the save began: $file"
    leftovers=$((leftovers + 1))
    rm "$PROGRAM_FOLDER/$file"
  done
done
echo "kills: $((old + new)); old file kept: $old; new file complete: $new; finished temporary files left: $leftovers"
[[ $old -gt 0 && $new -gt 0 ]] || echo "note: every kill fell on the same side of the save"
