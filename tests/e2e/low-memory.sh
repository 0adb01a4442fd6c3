#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor under an address space limit (ulimit -v) with a tip file of about 100 MB:
# at every limit tried it either opens the list and saves it unchanged on Alt+K, or
# says "Brak pamięci." and ends with status 1, the file untouched; never a crash or a
# hang. The limits are halved down to the lowest one it opens at, so the last ones
# tried lie on either side of it. A signal while the report is up keeps the list in a
# recovery file and names the real cause. Run as nobody when started as root.
source "$(dirname "$0")/common.sh"
if built_with_address_sanitizer "$BIN_DIR/zavuvar"; then
  echo "low memory: skipped, the editor is built with the address sanitizer" >&2
  exit 0
fi
start_display
install_programs zavuvar
as_user=()
if [[ $(id -u) == 0 ]]; then
  as_user=("${nobody[@]}")
  chmod 755 "$WORK"
  mkdir "$XDG_STATE_HOME"
  chown 65534:65534 "$PROGRAM_FOLDER" "$XDG_STATE_HOME"
fi
cd "$ELSEWHERE"

# 1,750,000 tips of about 50 letters, Polish ones among them, as the editor writes them.
awk 'BEGIN { for (i = 0; i < 1750000; ++i) printf "\"Porada numer %d: za\277\363\263\346 g\352\234l\271 ja\237\361, i tak dalej.\"\r\n", i }' >"$WORK/large.dat"

# run_at LIMIT [term]: starts the editor on a fresh copy of the file with that limit in
# KiB; closes the report with Enter (or, with term, sends SIGTERM while it is up), or
# leaves the opened window with Alt+K. Sets outcome to "report" or "opened".
run_at() {
  local limit=$1 pid window box
  rm -rf "${PROGRAM_FOLDER:?}/zevodu.dat" "${XDG_STATE_HOME:?}"/*
  cp "$WORK/large.dat" "$PROGRAM_FOLDER/zevodu.dat"
  # The user's own file: the save replaces it rather than writing it in place.
  [[ ${#as_user[@]} == 0 ]] || chown 65534:65534 "$PROGRAM_FOLDER/zevodu.dat"
  launch "$WORK/stderr" "${as_user[@]}" bash -c "ulimit -v $limit && exec \"$PROGRAM_FOLDER/zavuvar\""
  pid=$program_pid
  outcome=
  for _ in $(seq 600); do
    kill -0 $pid 2>/dev/null || break
    box=$(x xdotool search --onlyvisible --name '^zavuvar$' 2>/dev/null | head -1 || true)
    if [[ -n "$box" ]]; then
      outcome=report
      if [[ "${2:-}" == term ]]; then
        kill -TERM $pid
      else
        press "$box" Return
      fi
      break
    fi
    window=$(x xdotool search --onlyvisible --name '^Zavuvar Tomvir$' 2>/dev/null | head -1 || true)
    if [[ -n "$window" ]]; then
      outcome=opened
      # Long enough for the batches of rows to be laid out.
      sleep 1
      press "$window" alt+k
      break
    fi
    sleep 0.05
  done
  [[ -n "$outcome" ]] || { kill -KILL $pid 2>/dev/null; fail "at $limit KiB the editor neither opened nor reported: $(cat "$WORK/stderr")"; }
  wait_exit $pid
  ((exit_status < 128)) || fail "at $limit KiB the editor died of signal $((exit_status - 128)) ($outcome)"
  cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/large.dat" || fail "at $limit KiB the file was changed ($outcome)"
  if [[ $outcome == opened ]]; then
    [[ $exit_status == 0 ]] || fail "at $limit KiB the opened editor ended with status $exit_status: $(cat "$WORK/stderr")"
  else
    [[ $exit_status == 1 ]] || fail "at $limit KiB the report ended with status $exit_status"
    grep -q 'Błąd wykonania: Brak pamięci\.' "$WORK/stderr" || fail "at $limit KiB: $(cat "$WORK/stderr")"
  fi
  echo "$limit KiB: $outcome" >&2
}

low=$((400 * 1024))
high=$((2048 * 1024))
run_at $low
[[ $outcome == report ]] || fail "the file fitted in $low KiB: the limits tried are too low"
run_at $high
[[ $outcome == opened ]] || fail "the file did not open in $high KiB"
while ((high - low > 2048)); do
  middle=$(((low + high) / 2))
  run_at $middle
  if [[ $outcome == opened ]]; then high=$middle; else low=$middle; fi
done

# The report below the lowest limit that opens, and a signal while it is up.
run_at $low term
said=$(cat "$WORK/stderr")
[[ "$said" == *"plik „zevodu.dat” nie został wczytany w całości przy starcie"* ]] || fail "the cause after the signal: $said"
[[ "$said" != *"zmienił się"* ]] || fail "the cause after the signal: $said"
mapfile -t kept < <(find "$XDG_STATE_HOME" -name 'zevodu-*.dat')
[[ ${#kept[@]} == 1 ]] || fail "recovery files after the signal: ${kept[*]}"
[[ "$said" == *"${kept[0]}"* ]] || fail "the recovery file is not named: $said"
# The tips read so far, the whole list when only the list box lacked the room.
[[ -s "${kept[0]}" ]] && cmp -s -n "$(stat -c %s "${kept[0]}")" "${kept[0]}" "$WORK/large.dat" ||
  fail "the recovery file is not the start of the tip file"
echo "low memory: a file of $(stat -c %s "$WORK/large.dat") bytes opens from $high KiB, is reported below" >&2
