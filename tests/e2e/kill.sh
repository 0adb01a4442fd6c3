#!/usr/bin/env bash
# The real editor saving 100,000 tips is killed with SIGKILL at moments spread over
# its save: the tip file then holds exactly the old bytes or exactly the new ones,
# and nothing else is left in the folder.
source "$(dirname "$0")/common.sh"
start_display
install_programs zavuvar

# Bare fields, so that the editor's save (which quotes them) differs from the old file.
seq -f 'tip number %g' 1 100000 | sed 's/$/\r/' >"$WORK/old.dat"
sed 's/^\(.*\)\r$/"\1"\r/' "$WORK/old.dat" >"$WORK/new.dat"

old=0
new=0
for delay in 0 0.01 0.02 0.03 0.05 0.08 0.1 0.15 0.2 0.3 0.5 1; do
  echo "kill after ${delay}s" >&2
  cp "$WORK/old.dat" "$PROGRAM_FOLDER/zevodu.dat"
  cd "$ELSEWHERE"
  launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
  editor=$program_pid
  window=$(wait_window "Zavuvar Tomvir")
  focus "$window"
  x xdotool key alt+k
  sleep "$delay"
  kill -KILL $editor 2>/dev/null || true
  wait $editor 2>/dev/null || true
  if cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/old.dat"; then
    old=$((old + 1))
  elif cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/new.dat"; then
    new=$((new + 1))
  else
    fail "after a kill at ${delay}s zevodu.dat is neither the old nor the new file"
  fi
  left=$(ls -A "$PROGRAM_FOLDER" | grep -v -x -e zavuvar -e zevodu.dat || true)
  [[ -z "$left" ]] || fail "left behind after a kill at ${delay}s: $left"
done
echo "kills: $((old + new)); old file kept: $old; new file complete: $new"
[[ $old -gt 0 && $new -gt 0 ]] || echo "note: every kill fell on the same side of the save"
