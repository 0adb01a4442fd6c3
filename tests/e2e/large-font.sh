#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The editor on a desktop whose font is 14 pt (Qt's GTK platform theme, the font taken
# from GTK's own settings) under a window manager: after a message at start the window
# still opens centred and stays where it opened, and so does the viewer's, and a notice under the list that does
# not fit whole ends at a word with a link that opens it whole. Read off the screen
# with OCR: the notice is what a user sees.
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/desktop.sh"
start_display
install_programs zavuvar zevodu
cd "$ELSEWHERE"

tips=()
for n in $(seq 150); do tips+=("Porada numer $n"); done
tips_file "$PROGRAM_FOLDER/zevodu.dat" "${tips[@]}"

# words_at WINDOW GEOMETRY: the words OCR reads in that part of the window, one a line:
# the word's centre in the window, then the word.
words_at() {
  local crop=$2 scale=3
  x import -window "$1" "$WORK/shot.png"
  convert "$WORK/shot.png" -crop "$crop" +repage -scale $((scale * 100))% "$WORK/part.png"
  IFS=x+ read -r _ _ left top <<<"$crop"
  tesseract "$WORK/part.png" - --psm 6 tsv 2>/dev/null |
    awk -F'\t' -v s=$scale -v l="$left" -v t="$top" '$1 == 5 && $12 != "" {
      printf "%d %d %s\n", l + ($7 + $9 / 2) / s, t + ($8 + $10 / 2) / s, $12 }'
}

# The window at the desktop's plain font, to tell that 14 pt takes effect.
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
read -r plain_width _ < <(inner_size "$window" | tr x ' ')
press "$window" alt+k
wait_exit $editor

mkdir -p "$WORK/config/gtk-3.0"
printf '[Settings]\ngtk-font-name = DejaVu Sans 14\n' >"$WORK/config/gtk-3.0/settings.ini"
export QT_QPA_PLATFORMTHEME=gtk3 XDG_CONFIG_HOME=$WORK/config
# Openbox centres a new window of its own accord; told not to, it puts a window that
# does not place itself at the top left, as other window managers do.
mkdir -p "$WORK/config/openbox"
cat >"$WORK/config/openbox/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <placement><policy>Smart</policy><center>no</center></placement>
</openbox_config>
XML
start_window_manager

echo "centred after a message at start" >&2
# Saved as UTF-8 with a character Windows-1250 lacks: the editor says so before its
# window opens.
tips[0]="Strzałka → w prawo"
printf '"%s"\r\n' "${tips[@]}" >"$PROGRAM_FOLDER/zevodu.dat"
# start_past_message PROGRAM TITLE: starts the program, answers its message at start
# and sets window to its window, which must open centred and stay where it opened.
start_past_message() {
  local message
  watch_placements
  launch "$WORK/stderr-$1" "$PROGRAM_FOLDER/$1"
  message=$(wait_window "$2")
  press "$message" Return
  window=$(wait_window "$2" "$message")
  expect_centred "$window"
  expect_shown_in_place "$window"
}

start_past_message zavuvar "Zavuvar Tomvir"
editor=$program_pid
editor_window=$window
read -r width height < <(inner_size "$window" | tr x ' ')
# The viewer's message at start: its setting's file is a folder.
mkdir "$PROGRAM_FOLDER/zevodu.ini"
start_past_message zevodu "Tomvir ..."
viewer=$program_pid
press "$window" Escape
wait_exit $viewer
window=$editor_window
((width * 10 > plain_width * 13)) ||
  fail "the window is $width wide at 14 pt and $plain_width at the plain font: the font did not take effect"

echo "a notice too long for its place, opened whole" >&2
press "$window" alt+d
dialog=$(wait_window "Dodaj Tomvir")
type_text "$dialog" "nowa porada"
press "$dialog" Return
sleep 0.3
# The notice takes the bottom fifth of the window.
words_at "$window" "${width}x$((height / 5))+0+$((height - height / 5))" >"$WORK/notice.words"
grep -qE ' 151\.?$' "$WORK/notice.words" || fail "no notice of tip 151: $(cut -d' ' -f3 "$WORK/notice.words" | tr '\n' ' ')"
read -r link_x link_y _ < <(grep -iE ' Wi[eę]cej' "$WORK/notice.words") ||
  fail "the notice offers no \"Więcej…\": $(cut -d' ' -f3 "$WORK/notice.words" | tr '\n' ' ')"
x xdotool mousemove --window "$window" "$link_x" "$link_y" click 1
box=$(wait_window "Zavuvar Tomvir" "$window")
read -r box_width box_height < <(inner_size "$box" | tr x ' ')
words_at "$box" "${box_width}x${box_height}+0+0" >"$WORK/box.words"
grep -qE ' dalszych' "$WORK/box.words" ||
  fail "the whole notice does not say how many the viewer will not show: $(cut -d' ' -f3 "$WORK/box.words" | tr '\n' ' ')"
press "$box" Return
# Leaving asks before "→" would be saved as "?": the file keeps it.
press "$window" alt+k
press "$(wait_window "Zavuvar Tomvir" "$window")" alt+b
wait_exit $editor
[[ $exit_status == 0 ]] || fail "the editor ended with status $exit_status: $(cat "$WORK/stderr-zavuvar")"
echo "a 14 pt desktop end-to-end: ok"
