#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The viewer under a dark desktop theme (Qt's GTK platform theme with Adwaita's dark
# variant): the window takes the dark colours, and the white tip panel still shows
# dark text on white.
source "$(dirname "$0")/common.sh"
start_display
install_programs zevodu
cp "$SAMPLE_TIPS" "$PROGRAM_FOLDER/"
printf '0\r\n' >"$PROGRAM_FOLDER/zevodu.ini"

export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
launch "$WORK/stderr" "$PROGRAM_FOLDER/zevodu"
viewer=$program_pid
window=$(wait_window "Tomvir ...")
sleep 0.3
x import -window "$window" "$WORK/dark.png"
read -r width height < <(inner_size "$window" | tr x ' ')

# region LEFT TOP WIDTH HEIGHT: the part of the shot at those places of the
# 361 × 228 layout, scaled as the window is (the theme's font may enlarge it).
region() {
  awk -v w="$width" -v h="$height" -v l="$1" -v t="$2" -v cw="$3" -v ch="$4" \
    'BEGIN {sx = w / 361; sy = h / 228; printf "%dx%d+%d+%d", cw * sx, ch * sy, l * sx, t * sy}'
}
# measure GEOMETRY FX: an ImageMagick figure of the grey levels there, 0 to 100.
measure() {
  convert "$WORK/dark.png" -crop "$1" +repage -colorspace Gray -format "%[fx:int(100 * $2)]" info:
}

# Between the panel and the buttons: the theme's own background, so dark.
[[ $(measure "$(region 260 150 8 30)" mean) -lt 40 ]] ||
  fail "the window background is not dark: the dark theme did not take effect"
# The tip: white ground, text near black (not the theme's light grey).
tip=$(region 22 66 205 95)
[[ $(measure "$tip" mean) -gt 80 ]] || fail "the tip panel is not white"
[[ $(measure "$tip" minima) -lt 25 ]] || fail "the tip's text is not dark (darkest $(measure "$tip" minima) %)"
dark_share=$(convert "$WORK/dark.png" -crop "$tip" +repage -colorspace Gray -threshold 35% \
  -format "%[fx:int(1000 * (1 - mean))]" info:)
[[ $dark_share -gt 10 ]] || fail "too little dark text in the tip: $dark_share per mille"
heading=$(region 36 12 150 17)
[[ $(measure "$heading" minima) -lt 25 ]] || fail "\"Czy wiesz że ...\" is not dark"

press "$window" Escape
wait_exit $viewer
[[ $exit_status == 0 ]] || fail "Esc did not end the viewer with status 0"
echo "dark theme end-to-end: ok"
