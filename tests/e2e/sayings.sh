#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A list of about 3,000 real sayings (Debian's fortunes-pl) in the real editor: five
# fortune files imported one after the other stay whole and in order, each entry of
# several lines one tip saved on as many lines, a file's entry the list holds already
# left out on the one question; Ctrl+Home and the other list keys change nothing; the
# step that takes the viewer's hundred to the end is done and undone; and the line under
# the list, with its links, reads at 4.5:1 in a light and a dark theme, measured on the
# screen.
source "$(dirname "$0")/common.sh"
check=$(dirname "$0")/tipfiles.py
fortunes=/usr/share/games/fortunes/pl
[[ -f $fortunes/dowcipy ]] || fail "needs fortunes-pl (scripts/setup.sh test installs it)"
start_display
install_programs zavuvar
cp "$SAMPLE_TIPS" "$PROGRAM_FOLDER/"
cd "$ELSEWHERE"

# start_editor: starts the editor and sets editor and window.
start_editor() {
  launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
  editor=$program_pid
  window=$(wait_window "Zavuvar Tomvir")
}

# leave WHAT: Alt+K, then the editor must end well.
leave() {
  press "$window" alt+k
  wait_exit $editor
  [[ $exit_status == 0 ]] || fail "$1: the editor ended with status $exit_status: $(cat "$WORK/stderr")"
}

# saved_as WHAT FILE: Ctrl+S, then zevodu.dat must hold the bytes of FILE.
saved_as() {
  press "$window" ctrl+s
  becomes_same "$PROGRAM_FOLDER/zevodu.dat" "$2" || fail "$1: zevodu.dat is not as it should be"
}

echo "five fortune files imported in a row" >&2
files=(dowcipy linuxpl argante chuck-norris pld)
for name in "${files[@]}"; do cp "$fortunes/$name" "$WORK/$name"; done
start_editor
# The first tip selected: each file comes after the one before it.
for name in "${files[@]}"; do
  press "$window" ctrl+i
  choose_file "Importuj porady" "$WORK/$name"
  # One of argante's sayings is in dowcipy too: the one question, whose default leaves
  # it out.
  if [[ $name == argante ]]; then
    question=$(wait_window "Zavuvar Tomvir" "$window")
    press "$question" Return
  fi
done
leave "the imports"
lines=$(python3 "$check" imported "$PROGRAM_FOLDER/zevodu.dat" "$SAMPLE_TIPS" 1 \
  "${files[@]/#/$WORK/}") || fail "the imports: $lines"
echo "the imports: $lines" >&2
read -r count _ _ tip_lines _ <<<"$lines"
((count > 3000 && tip_lines > count)) || fail "the imports: $lines"
cp "$PROGRAM_FOLDER/zevodu.dat" "$WORK/sayings.dat"

echo "the list's keys change nothing" >&2
start_editor
press "$window" Down Down Down Down Down ctrl+Home ctrl+End Home End Next Prior ctrl+Up ctrl+Down ctrl+Home
leave "the list's keys"
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/sayings.dat" || fail "Ctrl+Home then Alt+K changed the file"

# notice_contrast WHAT: the part of the window where the line under the list is, read
# for its inks and their contrast; the line must show its link "Cofnij".
notice_contrast() {
  local width height geometry inks least
  x import -window "$window" "$WORK/shot.png"
  read -r width height < <(inner_size "$window" | tr x ' ')
  # Where the selected tip's text is: 120, 2760, 4335 × 615 twips of 4680 × 3435.
  geometry=$(awk -v w="$width" -v h="$height" \
    'BEGIN {printf "%dx%d+%d+%d", 4335 * w / 4680, 615 * h / 3435, 120 * w / 4680, 2760 * h / 3435}')
  convert "$WORK/shot.png" -crop "$geometry" +repage -scale 300% "$WORK/notice.png"
  tesseract "$WORK/notice.png" - --psm 6 2>/dev/null | grep -q Cofnij ||
    fail "$1: no line with \"Cofnij\" under the list: $(tesseract "$WORK/notice.png" - --psm 6 2>/dev/null | tr '\n' ' ')"
  read -r inks least < <(python3 "$check" contrast "$WORK/shot.png" "$geometry")
  ((inks >= 1)) || fail "$1: no text under the list"
  awk -v c="$least" 'BEGIN {exit !(c >= 4.5)}' || fail "$1: the line under the list reads at $least:1"
  echo "$1: $inks inks, least contrast $least:1" >&2
}

# the_step THEME: Ctrl+R takes the viewer's hundred to the end, the line under the list
# says so readably, and Ctrl+Z takes it back.
the_step() {
  start_editor
  press "$window" ctrl+r
  sleep 0.3
  notice_contrast "$1"
  press "$window" ctrl+s
  python3 "$check" turned "$PROGRAM_FOLDER/zevodu.dat" "$WORK/sayings.dat" 100 >&2 ||
    fail "$1: Ctrl+R did not take the first 100 tips to the end"
  press "$window" ctrl+z
  saved_as "$1: Ctrl+Z after the step" "$WORK/sayings.dat"
  leave "$1"
}

echo "the viewer's hundred to the end and back, in a light theme" >&2
the_step light
echo "the same in a dark theme" >&2
export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
the_step dark
unset QT_QPA_PLATFORMTHEME GTK_THEME
cmp -s "$PROGRAM_FOLDER/zevodu.dat" "$WORK/sayings.dat" || fail "the step and its undo changed the file"
echo "a list of sayings end-to-end: ok"
