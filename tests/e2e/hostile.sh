#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Odd and hostile data files, each started in both real programs: neither crashes or
# hangs, the editor's save of what it read is stable, and the files that cannot be
# read are reported, naming the file, without being replaced. Also: pipes and device
# links in place of either file, a byte order mark, trailing spaces, decomposed
# letters pasted into the editor, and a tip file too large for the memory left.
source "$(dirname "$0")/common.sh"
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
start_display
install_programs zevodu zavuvar
chmod 755 "$WORK" "$PROGRAM_FOLDER" "$ELSEWHERE"
cd "$ELSEWHERE"

{ printf '"%5000000s"\r\n' ''; } | tr ' ' x >"$WORK/long-line.dat"
seq -f '"porada %g"' 1 200000 | sed 's/$/\r/' >"$WORK/many-lines.dat"

reset_folder() { # TIPS SETTINGS
  rm -rf "$PROGRAM_FOLDER/zevodu.dat" "$PROGRAM_FOLDER/zevodu.ini"
  [[ -n "$1" ]] && cp "$1" "$PROGRAM_FOLDER/zevodu.dat"
  cp "${2:-$SAMPLE_SETTINGS}" "$PROGRAM_FOLDER/zevodu.ini"
  chmod 666 "$PROGRAM_FOLDER"/zevodu.* 2>/dev/null || true
}

# run_viewer: starts the viewer, ends it with Esc; sets shown_count to the count shown.
run_viewer() {
  launch "$WORK/stderr" "$PROGRAM_FOLDER/zevodu"
  local pid=$program_pid window
  window=$(wait_window "Tomvir ...")
  shown_count=$(read_number "$window" 25x17+336+208)
  press "$window" Escape
  wait_exit $pid
  [[ $exit_status == 0 ]] || fail "viewer did not end with status 0"
}

# run_editor: starts the editor and quits it with Alt+K.
# leave_reported_editor ANSWER: closes the report the editor shows at start, leaves with
# Alt+K and answers the question before replacing the file (alt+z replaces it, alt+b
# quits without saving).
leave_reported_editor() {
  press "$(wait_window "Zavuvar Tomvir")" Return
  sleep 0.3
  press "$(wait_window "Zavuvar Tomvir")" alt+k
  press "$(wait_window "Zavuvar Tomvir")" "$1"
}

# A file with text after a closing quote, which a save cannot keep, is reported at
# start (a box before the window): the report is closed, and the file replaced on Alt+K.
run_editor() {
  launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
  local pid=$program_pid window
  window=$(wait_window "Zavuvar Tomvir")
  if [[ $(inner_size "$window") != 312x229 ]]; then
    leave_reported_editor alt+z
  else
    press "$window" alt+k
  fi
  wait_exit $pid
  [[ $exit_status == 0 ]] || fail "editor ended with status $exit_status: $(cat "$WORK/stderr")"
}

expect_viewer_report() { # AS...
  launch "$WORK/stderr" "$@" "$PROGRAM_FOLDER/zevodu"
  local pid=$program_pid
  press "$(wait_window "zevodu")" Return
  wait_exit $pid
  [[ $exit_status != 0 ]] || fail "viewer ended with status 0 on an unreadable tip file"
  grep -q 'zevodu.dat' "$WORK/stderr" || fail "viewer report does not name the file"
}

# The editor reports the file at start, then asks before replacing it: quit without saving.
expect_editor_keeps_file() { # AS...
  launch "$WORK/stderr" "$@" "$PROGRAM_FOLDER/zavuvar"
  local pid=$program_pid
  leave_reported_editor alt+b
  wait_exit $pid
  [[ $exit_status == 0 ]] || fail "editor did not end with status 0"
}

tried=0
for tips in "$fixtures"/*.dat "$WORK/long-line.dat" "$WORK/many-lines.dat"; do
  name=$(basename "$tips")
  echo "tip file: $name" >&2
  reset_folder "$tips"
  run_viewer
  case $name in
    markup.dat) [[ $shown_count == 1 ]] || fail "$name: viewer counts $shown_count" ;;
    many-lines.dat) [[ $shown_count == 100 ]] || fail "$name: viewer counts $shown_count" ;;
  esac
  run_editor
  cp "$PROGRAM_FOLDER/zevodu.dat" "$WORK/first-save"
  run_editor
  cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/first-save" || fail "$name: a second load and save changed the file"
  tried=$((tried + 1))
done

for settings in "$fixtures"/*.ini; do
  name=$(basename "$settings")
  echo "setting file: $name" >&2
  reset_folder "$SAMPLE_TIPS" "$settings"
  run_viewer
  if [[ $name == many-lines.ini ]]; then
    [[ $(od -An -c "$PROGRAM_FOLDER/zevodu.ini" | tr -d ' ') == '1\r\n' ]] || fail "$name not stored back as 1"
  else
    cmp -s "$PROGRAM_FOLDER/zevodu.ini" "$settings" || fail "$name was changed"
  fi
  tried=$((tried + 1))
done

# A folder where the tip file should be.
reset_folder ""
mkdir "$PROGRAM_FOLDER/zevodu.dat"
expect_viewer_report
expect_editor_keeps_file
[[ -d "$PROGRAM_FOLDER/zevodu.dat" ]] || fail "the folder zevodu.dat was replaced"

# A tip file its user may not read (root reads anything, so run as nobody, who may
# not write the program folder either).
reset_folder "$fixtures/markup.dat"
chmod 000 "$PROGRAM_FOLDER/zevodu.dat"
expect_viewer_report "${nobody[@]}"
expect_editor_keeps_file "${nobody[@]}"
chmod 644 "$PROGRAM_FOLDER/zevodu.dat"
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$fixtures/markup.dat" || fail "the unreadable file was changed"
tried=$((tried + 2))

# The same unreadable file, and the answer "Zastąp plik" at the end: the editor's list
# is written. The folder lets nobody make the new file; the file stays write-only.
reset_folder "$fixtures/markup.dat"
chmod 777 "$PROGRAM_FOLDER"
chmod 222 "$PROGRAM_FOLDER/zevodu.dat"
launch "$WORK/stderr" "${nobody[@]}" "$PROGRAM_FOLDER/zavuvar"
pid=$program_pid
leave_reported_editor alt+z
wait_exit $pid
[[ $exit_status == 0 ]] || fail "editor ended with status $exit_status after replacing the file"
chmod 755 "$PROGRAM_FOLDER"
# Nothing could be read, so the list is the default first tip alone.
[[ "$(od -An -c "$PROGRAM_FOLDER/zevodu.dat" | tr -d ' \n')" == '"Otopierwszazevodu"\r\n' ]] ||
  fail "the list was not written on \"Zastąp plik\": $(od -c "$PROGRAM_FOLDER/zevodu.dat" | head -3)"
tried=$((tried + 1))

# Files that are not files: a pipe (opened for reading it would wait for ever), a link
# to a zero device (never ends) and a link to a null device (must never be replaced).
# The devices are the test's own nodes, so that no fault can reach the machine's; making
# them needs root.
kinds=(fifo)
if [[ $(id -u) == 0 ]]; then
  mkdir "$WORK/devices"
  mknod -m 666 "$WORK/devices/zero" c 1 5
  mknod -m 666 "$WORK/devices/null" c 1 3
  kinds+=(zero device)
else
  echo "links to devices: skipped, making device nodes needs root" >&2
fi
make_odd() { # KIND NAME
  rm -rf "${PROGRAM_FOLDER:?}/$2"
  case $1 in
    fifo) mkfifo "$PROGRAM_FOLDER/$2" ;;
    zero) ln -s "$WORK/devices/zero" "$PROGRAM_FOLDER/$2" ;;
    device) ln -s "$WORK/devices/null" "$PROGRAM_FOLDER/$2" ;;
  esac
}
still_odd() { # KIND NAME
  case $1 in
    fifo) [[ -p "$PROGRAM_FOLDER/$2" ]] ;;
    zero) [[ $(readlink "$PROGRAM_FOLDER/$2") == "$WORK/devices/zero" && -c $WORK/devices/zero ]] ;;
    device) [[ $(readlink "$PROGRAM_FOLDER/$2") == "$WORK/devices/null" && -c $WORK/devices/null ]] ;;
  esac || fail "$2 as $1 was replaced"
}
for kind in "${kinds[@]}"; do
  echo "tip file as $kind" >&2
  reset_folder "$SAMPLE_TIPS"
  make_odd $kind zevodu.dat
  expect_viewer_report
  grep -q 'zevodu.dat.*to nie jest zwykły plik' "$WORK/stderr" || fail "viewer report on a $kind: $(cat "$WORK/stderr")"
  expect_editor_keeps_file
  still_odd $kind zevodu.dat
  tried=$((tried + 1))

  echo "setting file as $kind" >&2
  reset_folder "$SAMPLE_TIPS"
  make_odd $kind zevodu.ini
  launch "$WORK/stderr" "$PROGRAM_FOLDER/zevodu"
  pid=$program_pid
  # The warning comes before the window, then again on a click on the box.
  warning=$(wait_window "Tomvir ...")
  [[ $(inner_size "$warning") != 361x228 ]] || fail "no warning about zevodu.ini as a $kind"
  press "$warning" Return
  window=$(wait_window "Tomvir ...")
  [[ $(inner_size "$window") == 361x228 ]] || fail "a second warning at start"
  press "$window" Tab Tab Tab Tab Tab space
  warning=$(wait_window "Tomvir ..." "$window")
  press "$warning" Return
  press "$window" Escape
  wait_exit $pid
  [[ $exit_status == 0 ]] || fail "viewer ended with status $exit_status with zevodu.ini as a $kind"
  still_odd $kind zevodu.ini
  tried=$((tried + 1))
done

# A byte order mark before the first tip (left by a text editor), and spaces after
# the last one (a hand edit): read as nothing, saved without them.
printf '"pierwsza"\r\n"druga"\r\n' >"$WORK/plain.dat"
printf '\xef\xbb\xbf"pierwsza"\r\n"druga"\r\n' >"$WORK/bom.dat"
printf '"pierwsza"\r\n"druga"\r\n   ' >"$WORK/trailing-spaces.dat"
printf '"pierwsza"\r\n"druga"   ' >"$WORK/trailing-spaces-no-line-end.dat"
for tips in bom trailing-spaces trailing-spaces-no-line-end; do
  echo "tip file: $tips" >&2
  reset_folder "$WORK/$tips.dat"
  run_viewer
  [[ $shown_count == 2 ]] || fail "$tips: viewer counts $shown_count"
  run_editor
  cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/plain.dat" ||
    fail "$tips: saved as $(od -c "$PROGRAM_FOLDER/zevodu.dat" | head -3)"
  tried=$((tried + 1))
done

# Decomposed letters pasted through the clipboard (a base letter and a combining
# mark each, as some programs copy them) are saved with their own bytes.
reset_folder "$WORK/plain.dat"
printf 'Zaz\xcc\x87o\xcc\x81\xc5\x82c\xcc\x81' | x xclip -selection clipboard
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
pid=$program_pid
window=$(wait_window "Zavuvar Tomvir")
press "$window" alt+d
dialog=$(wait_window "Dodaj Tomvir")
press "$dialog" ctrl+a ctrl+v Return
press "$window" alt+k
wait_exit $pid
[[ $exit_status == 0 ]] || fail "editor ended with status $exit_status after the paste"
[[ $(tail -c 10 "$PROGRAM_FOLDER/zevodu.dat" | od -An -tx1 | tr -d ' \n') == 225a61bff3b3e6220d0a ]] ||
  fail "pasted decomposed text saved as $(tail -c 10 "$PROGRAM_FOLDER/zevodu.dat" | od -An -c)"
tried=$((tried + 1))

# A tip file too large for the memory left: the report needs no memory it cannot get,
# the editor ends with status 1, the file stays. Skipped for a sanitized build.
if built_with_address_sanitizer "$PROGRAM_FOLDER/zavuvar"; then
  echo "memory limit: skipped, the programs are built with the address sanitizer" >&2
else
  # Many tips: the list keeps what it read, so memory stays short for the report.
  awk 'BEGIN { for (i = 0; i < 2500000; ++i) printf "\"Porada %d, ktora zajmuje miejsce w pamieci edytora, az go zabraknie.\"\r\n", i }' >"$WORK/huge.dat"
  reset_folder "$WORK/huge.dat"
  chmod 777 "$PROGRAM_FOLDER"
  launch "$WORK/stderr" "${nobody[@]}" bash -c "ulimit -v 600000 && exec \"$PROGRAM_FOLDER/zavuvar\""
  pid=$program_pid
  for _ in $(seq 400); do
    kill -0 $pid 2>/dev/null || break
    box=$(x xdotool search --onlyvisible --name '^zavuvar$' 2>/dev/null | head -1 || true)
    if [[ -n "$box" ]]; then
      press "$box" Return
      break
    fi
    sleep 0.05
  done
  wait_exit $pid
  [[ $exit_status == 1 ]] || fail "out of memory ended with status $exit_status: $(cat "$WORK/stderr")"
  grep -q 'Błąd wykonania: Brak pamięci\.' "$WORK/stderr" || fail "out of memory report: $(cat "$WORK/stderr")"
  cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/huge.dat" || fail "the file was changed when memory ran out"
  chmod 755 "$PROGRAM_FOLDER"
  rm -f "$WORK/huge.dat"
  tried=$((tried + 1))
fi
echo "hostile files: $tried tried (tip files in both programs), none crashed, hung, lost or replaced a tip"
