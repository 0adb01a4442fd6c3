#!/usr/bin/env bash
# The install step makes a program folder that works on its own: both programs start
# from it on the sample tips, and its desktop entries point at it.
source "$(dirname "$0")/common.sh"
BUILD_DIR=${BUILD_DIR:?BUILD_DIR must name the build folder}
start_display
folder=$WORK/installed
cmake --install "$BUILD_DIR" --prefix "$folder" >/dev/null
for file in zevodu zavuvar zevodu.dat zevodu.ini icons/zevodu.png icons/zavuvar.png; do
  [[ -e "$folder/$file" ]] || fail "the install lacks $file"
done
grep -qx "Exec=\"$folder/zevodu\"" "$folder/desktop/zevodu.desktop" || fail "zevodu.desktop does not point at the folder"
grep -qx "Exec=\"$folder/zavuvar\"" "$folder/desktop/zavuvar.desktop" || fail "zavuvar.desktop does not point at the folder"

# A second install keeps the tips a user has edited.
printf '"moja porada"\r\n' >"$folder/zevodu.dat"
cmake --install "$BUILD_DIR" --prefix "$folder" >/dev/null
[[ "$(cat "$folder/zevodu.dat")" == $'"moja porada"\r' ]] || fail "a second install replaced the tips"
cp "$SAMPLE_TIPS" "$folder/zevodu.dat"

cd "$ELSEWHERE"
launch "$WORK/stderr" "$folder/zevodu"
viewer=$program_pid
window=$(wait_window "Tomvir ...")
[[ $(read_number "$window" 25x17+336+208) == 16 ]] || fail "the installed viewer does not show the 16 sample tips"
press "$window" Escape
wait_exit $viewer
[[ $exit_status == 0 ]] || fail "installed viewer status $exit_status"

launch "$WORK/stderr" "$folder/zavuvar"
editor=$program_pid
press "$(wait_window "Zavuvar Tomvir")" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "installed editor status $exit_status"
cmp -s "$folder/zevodu.dat" "$SAMPLE_TIPS" || fail "the installed editor changed the sample tips"
echo "install folder: ok"
