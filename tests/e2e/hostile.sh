#!/usr/bin/env bash
# Odd and hostile data files, each started in both real programs: neither crashes or
# hangs, the editor's save of what it read is stable, and the files that cannot be
# read are reported, naming the file, without being replaced.
source "$(dirname "$0")/common.sh"
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
start_display
install_programs zevodu zavuvar
chmod 755 "$WORK" "$PROGRAM_FOLDER" "$ELSEWHERE"
cd "$ELSEWHERE"

{ printf '"'; head -c 5000000 /dev/zero | tr '\0' 'x'; printf '"\r\n'; } >"$WORK/long-line.dat"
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
run_editor() {
  launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
  local pid=$program_pid window
  window=$(wait_window "Zavuvar Tomvir")
  press "$window" alt+k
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
  press "$(wait_window "Zavuvar Tomvir")" Return
  sleep 0.3
  press "$(wait_window "Zavuvar Tomvir")" alt+k
  press "$(wait_window "Zavuvar Tomvir")" alt+b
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
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent XDG_RUNTIME_DIR=)
expect_viewer_report "${nobody[@]}"
expect_editor_keeps_file "${nobody[@]}"
chmod 644 "$PROGRAM_FOLDER/zevodu.dat"
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$fixtures/markup.dat" || fail "the unreadable file was changed"
tried=$((tried + 2))
echo "hostile files: $tried tried (tip files in both programs), none crashed, lost or replaced a tip"
