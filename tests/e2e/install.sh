#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installing as a user would, without root: "cmake --install" makes a program folder that
# works on its own; the release archive's installer puts the programs in a per-user
# folder, an upgrade over it keeps the tips edited with the real editor byte for byte,
# the menu entries and metainfo validate, the autostart entry starts the viewer only
# when its box is on, and an uninstall keeps the data files.
source "$(dirname "$0")/common.sh"
BUILD_DIR=${BUILD_DIR:?BUILD_DIR must name the build folder}
id=${APP_ID_PREFIX:?APP_ID_PREFIX must name the id prefix of the desktop entries}
start_display
polish_keyboard

# The user: nobody with a temporary home when run as root, else whoever runs this.
chmod 711 "$WORK"
home=$WORK/home
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
if [[ $(id -u) == 0 ]]; then
  chown -R 65534:65534 "$home"
  become=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  become=()
fi
as_user() {
  "${become[@]}" env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" \
    XDG_RUNTIME_DIR="$home/runtime" "$@"
}
applications=$home/.local/share/applications

# check_starts FOLDER TIPS: both programs start from FOLDER as the user, the viewer counts
# TIPS tips, and its window's class is the one its menu entry names.
check_starts() {
  local folder=$1 tips=$2 window class
  cd "$ELSEWHERE"
  launch "$WORK/stderr" as_user "$folder/zevodu"
  local viewer=$program_pid
  window=$(wait_window "Tomvir ...")
  [[ $(read_number "$window" 25x17+336+208) == "$tips" ]] || fail "the viewer in $folder does not show $tips tips"
  class=$(x xprop -id "$window" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
  grep -qx "StartupWMClass=$class" "$applications/$id.zevodu.desktop" ||
    fail "the menu entry does not name the window's class $class"
  press "$window" Escape
  wait_exit $viewer
  [[ $exit_status == 0 ]] || fail "the viewer in $folder ended with status $exit_status"

  launch "$WORK/stderr" as_user "$folder/zavuvar"
  local editor=$program_pid
  window=$(wait_window "Zavuvar Tomvir")
  class=$(x xprop -id "$window" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
  grep -qx "StartupWMClass=$class" "$applications/$id.zavuvar.desktop" ||
    fail "the editor's menu entry does not name the window's class $class"
  press "$window" alt+k
  wait_exit $editor
  [[ $exit_status == 0 ]] || fail "the editor in $folder ended with status $exit_status"
}

# validate_menu: the menu entries and metainfo as installed pass the desktops' own checks.
validate_menu() {
  local file report
  for file in "$applications/$id.zevodu.desktop" "$applications/$id.zavuvar.desktop" "$@"; do
    report=$(desktop-file-validate "$file" 2>&1) || fail "$file: $report"
    [[ -z $report ]] || fail "$file: $report"
  done
  for file in "$home/.local/share/metainfo/$id".{zevodu,zavuvar}.metainfo.xml; do
    report=$(appstreamcli validate --no-net --pedantic "$file" 2>&1) || fail "$file: $report"
    # Not even a pedantic remark.
    if grep -qE '^[EWIP]:' <<<"$report"; then fail "$file: $report"; fi
  done
}

# From the source tree: the folder, its data files only where absent, the menu entries.
folder=$WORK/from-source
mkdir -p "$folder"
chown "$(id -u)" "$folder"
HOME=$home cmake --install "$BUILD_DIR" --prefix "$folder" >/dev/null
chown -R --reference="$home" "$home" "$folder"
for file in zevodu zavuvar zevodu.dat zevodu.ini install.sh share/man/man1/zevodu.1 share/man/man1/zavuvar.1; do
  [[ -e "$folder/$file" ]] || fail "the install lacks $file"
done
grep -qx "Exec=\"$folder/zevodu\"" "$applications/$id.zevodu.desktop" || fail "the viewer's menu entry does not point at the folder"
grep -qx "Exec=\"$folder/zavuvar\"" "$applications/$id.zavuvar.desktop" || fail "the editor's menu entry does not point at the folder"
# install_manifest.txt names every file the install wrote, the menu's included.
sed 's|/\./|/|g' "$BUILD_DIR/install_manifest.txt" >"$WORK/manifest"
while read -r file; do
  grep -qxF "$file" "$WORK/manifest" || fail "install_manifest.txt lacks $file"
done < <(find "$folder" "$home/.local/share" -type f ! -name mimeinfo.cache)
validate_menu
printf '"moja porada"\r\n' >"$folder/zevodu.dat"
HOME=$home cmake --install "$BUILD_DIR" --prefix "$folder" >/dev/null
[[ "$(cat "$folder/zevodu.dat")" == $'"moja porada"\r' ]] || fail "a second install replaced the tips"
cp "$SAMPLE_TIPS" "$folder/zevodu.dat"
check_starts "$folder" 16
cmp -s "$folder/zevodu.dat" "$SAMPLE_TIPS" || fail "the installed editor changed the sample tips"
echo "install from the source tree: ok"

# The release archive: one top folder, no absolute path, stripped programs.
rm -rf "$home/.local"
packs=$WORK/packs
mkdir -p "$packs/old" "$packs/new"
(cd "$BUILD_DIR" && cpack -B "$packs/old" >/dev/null)
archive=$(ls "$packs"/old/zevodu-*.tar.gz)
top=$(basename "$archive" .tar.gz)
[[ $(tar -tzf "$archive" | cut -d/ -f1 | sort -u) == "$top" ]] || fail "the archive does not unpack into $top alone"
for program in zevodu zavuvar; do
  tar -xzf "$archive" -C "$packs/old" "$top/$program"
  file "$packs/old/$top/$program" | grep -q ', stripped' || fail "$program in the archive is not stripped"
done
# A newer build: here the same sources packed without stripping, so that every program
# file differs from the installed one.
(cd "$BUILD_DIR" && cpack -B "$packs/new" -D CPACK_STRIP_FILES=OFF >/dev/null)
chmod -R a+rX "$packs"

# Installed by the user into the default folder; the tip is edited with the real editor.
cd "$home"
as_user tar -xzf "$archive"
as_user sh "$top/install.sh" >/dev/null
folder=$home/.local/opt/zevodu
for file in zevodu zavuvar zevodu.dat zevodu.ini; do
  [[ -e "$folder/$file" ]] || fail "the archive's installer left out $file"
done
cmp -s "$folder/zevodu.dat" "$SAMPLE_TIPS" || fail "the installer did not copy the sample tips"
validate_menu
cd "$ELSEWHERE"
launch "$WORK/stderr" as_user "$folder/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
press "$window" alt+d
dialog=$(wait_window "Dodaj Tomvir")
type_text "$dialog" 'Moja porada: zażółć gęślą jaźń'
press "$dialog" Return
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "the editor ended with status $exit_status"
grep -q $'^"Moja porada: za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1"\r$' "$folder/zevodu.dat" ||
  fail "the edited tip is not in zevodu.dat"
printf '2\r\n' >"$folder/zevodu.ini"
cp -p "$folder/zevodu.dat" "$folder/zevodu.ini" "$WORK/"

# The upgrade, with the autostart asked for this time.
cd "$home"
rm -rf "$top"
as_user tar -xzf "$packs/new/$top.tar.gz"
as_user sh "$top/install.sh" --autostart >/dev/null
for program in zevodu zavuvar; do
  cmp -s "$folder/$program" "$top/$program" || fail "the upgrade did not replace $program"
done
cmp -s "$folder/zevodu.dat" "$WORK/zevodu.dat" || fail "the upgrade changed the edited tips"
cmp -s "$folder/zevodu.ini" "$WORK/zevodu.ini" || fail "the upgrade changed zevodu.ini"
autostart=$home/.config/autostart/$id.zevodu.desktop
validate_menu "$autostart"
check_starts "$folder" 17
cmp -s "$folder/zevodu.dat" "$WORK/zevodu.dat" || fail "starting the programs changed the edited tips"
echo "install and upgrade from the archive: ok"

# The autostart entry's own command starts the viewer only when the box's state is not 0.
command=$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$autostart")
[[ -n $command ]] || fail "the autostart entry has no command"
for state in 0 1 2; do
  printf '%s\r\n' "$state" >"$folder/zevodu.ini"
  launch "$WORK/stderr" as_user "$command"
  starter=$program_pid
  if [[ $state == 0 ]]; then
    for _ in $(seq 40); do
      kill -0 $starter 2>/dev/null || break
      sleep 0.05
    done
    [[ -z $(x xdotool search --onlyvisible --name '^Tomvir \.\.\.$' 2>/dev/null) ]] ||
      fail "the autostart command started the viewer for state 0"
    wait_exit $starter
    [[ $exit_status == 0 ]] || fail "the autostart command ended with status $exit_status"
  else
    press "$(wait_window "Tomvir ...")" Escape
    wait_exit $starter
  fi
done
cp "$WORK/zevodu.ini" "$folder/zevodu.ini"
echo "autostart: ok"

# A second install folder takes over the menu and the autostart; uninstalling the first
# leaves them to the second.
second=$home/second
as_user sh "$home/$top/install.sh" "$second" >/dev/null
grep -qF "$second/" "$applications/$id.zevodu.desktop" || fail "the menu entry does not start the second install"
as_user sh "$folder/install.sh" --uninstall >/dev/null
for entry in "$applications/$id.zevodu.desktop" "$applications/$id.zavuvar.desktop" "$autostart" \
  "$home/.local/share/icons/hicolor/48x48/apps/$id.zavuvar.png"; do
  [[ -e $entry ]] || fail "uninstalling the first folder removed the second's $entry"
done
as_user sh "$second/install.sh" --uninstall --purge "$second" >/dev/null
[[ ! -e $second ]] || fail "the uninstall with --purge left $(ls -A "$second")"

# Uninstall removes the programs and menu entries and keeps the data files.
for file in "$folder/zevodu" "$folder/zavuvar" "$folder/install.sh" "$folder/share" \
  "$applications/$id.zevodu.desktop" "$applications/$id.zavuvar.desktop" "$autostart"; do
  [[ ! -e $file ]] || fail "the uninstall left $file"
done
[[ $(ls -A "$folder" | tr '\n' ' ') == "zevodu.dat zevodu.ini " ]] || fail "the uninstall left: $(ls -A "$folder")"
[[ -z $(find "$home/.local/share" -name "$id.*") ]] || fail "the uninstall left: $(find "$home/.local/share" -name "$id.*")"
cmp -s "$folder/zevodu.dat" "$WORK/zevodu.dat" || fail "the uninstall changed the tips"
cmp -s "$folder/zevodu.ini" "$WORK/zevodu.ini" || fail "the uninstall changed zevodu.ini"
echo "uninstall: ok"
