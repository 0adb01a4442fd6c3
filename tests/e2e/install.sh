#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installing as a user would: "cmake --install" makes a stripped program folder that works
# on its own; the release archive's installer puts the programs in a per-user folder, an
# upgrade over it keeps the tips edited with the real editor byte for byte, the menu
# entries and metainfo validate, the links on PATH start the programs and man finds both
# pages in English and Polish, every install puts the login entry in place, which starts
# the viewer only when its box is on, and an uninstall keeps the data files until asked
# to purge. The installer touches nothing it did not write: folders holding anyone
# else's files are refused untouched, and so is a home of another user. It acts on no
# manifest line that no install writes, removes no file that does not hold what it
# wrote there, keeps folder names exactly, and an install or uninstall stopped at any
# step is finished by the same command run again.
source "$(dirname "$0")/common.sh"
BUILD_DIR=${BUILD_DIR:?BUILD_DIR must name the build folder}
id=${APP_ID_PREFIX:?APP_ID_PREFIX must name the id prefix of the desktop entries}
start_display
polish_keyboard

# Two users: whoever runs this, with a private home of its own (root into its own home
# when run as root), and the user, nobody with a temporary home when run as root.
chmod 711 "$WORK"
runner_home=$WORK/runner
home=$WORK/home
mkdir -p "$runner_home/runtime" "$home/runtime"
chmod 700 "$runner_home/runtime" "$home/runtime"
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
as_runner() {
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$runner_home" XDG_RUNTIME_DIR="$runner_home/runtime" "$@"
}
applications=$home/.local/share/applications

# A stand-in on PATH for the commands that change files kills the installer at the Nth
# call of STOP_COMMANDS (none at 0); a copy stopped so has written the first bytes of
# the file, as one cut short by a full disk or a crash has.
stand_in=$WORK/stand-in
mkdir -p "$stand_in"
cat >"$stand_in/step" <<'END'
#!/bin/sh
case " $STOP_COMMANDS " in *" ${0##*/} "*)
  n=$(($(cat "$STOP_COUNT") + 1))
  echo $n >"$STOP_COUNT"
  if [ "$n" = "$STOP_AT" ]; then
    [ "${0##*/}" != cp ] || head -c 100 "$1" >"$2"
    kill -KILL $PPID
    exit 1
  fi
esac
exec "/usr/bin/${0##*/}" "$@"
END
chmod +x "$stand_in/step"
for command in cp mv rm rmdir; do
  ln -s step "$stand_in/$command"
done

# tree FOLDER [times]: every entry below FOLDER with its kind, mode and link target, and
# every file's checksum; with "times" every entry's modification time too, which shows
# even a file written and removed again.
tree() {
  (
    cd "$1"
    find . -printf '%p %y %m %l\n' | LC_ALL=C sort
    find . -type f -exec md5sum {} + | LC_ALL=C sort
    [[ ${2:-} != times ]] || find . -printf '%p %T@\n' | LC_ALL=C sort
  )
}

# check_starts RUN HOME FOLDER TIPS: both programs start from FOLDER (run by RUN, with the
# menu entries in HOME), the viewer counts TIPS tips, and each window's class is the one
# its menu entry names.
check_starts() {
  local run=$1 applications=$2/.local/share/applications folder=$3 tips=$4 window class
  cd "$ELSEWHERE"
  launch "$WORK/stderr" "$run" "$folder/zevodu"
  local viewer=$program_pid
  window=$(wait_window "Tomvir ...")
  [[ $(read_number "$window" 25x17+336+208) == "$tips" ]] || fail "the viewer in $folder does not show $tips tips"
  class=$(x xprop -id "$window" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
  grep -qx "StartupWMClass=$class" "$applications/$id.zevodu.desktop" ||
    fail "the menu entry does not name the window's class $class"
  press "$window" Escape
  wait_exit $viewer
  [[ $exit_status == 0 ]] || fail "the viewer in $folder ended with status $exit_status"

  launch "$WORK/stderr" "$run" "$folder/zavuvar"
  local editor=$program_pid
  window=$(wait_window "Zavuvar Tomvir")
  class=$(x xprop -id "$window" WM_CLASS | sed 's/.*, "\(.*\)"$/\1/')
  grep -qx "StartupWMClass=$class" "$applications/$id.zavuvar.desktop" ||
    fail "the editor's menu entry does not name the window's class $class"
  press "$window" alt+k
  wait_exit $editor
  [[ $exit_status == 0 ]] || fail "the editor in $folder ended with status $exit_status"
}

# validate_menu HOME [ENTRY...]: the menu entries and metainfo as installed pass the
# desktops' own checks.
validate_menu() {
  local share=$1/.local/share file report
  shift
  for file in "$share/applications/$id.zevodu.desktop" "$share/applications/$id.zavuvar.desktop" "$@"; do
    report=$(desktop-file-validate "$file" 2>&1) || fail "$file: $report"
    [[ -z $report ]] || fail "$file: $report"
  done
  for file in "$share/metainfo/$id".{zevodu,zavuvar}.metainfo.xml; do
    report=$(appstreamcli validate --no-net --pedantic "$file" 2>&1) || fail "$file: $report"
    # Not even a pedantic remark.
    if grep -qE '^[EWIP]:' <<<"$report"; then fail "$file: $report"; fi
  done
}

# From the source tree, into the runner's own home (root's own, allowed, when run as
# root): the folder, its data files only where absent, the menu entries, the links,
# stripped programs.
folder=$runner_home/from-source
as_runner cmake --install "$BUILD_DIR" --prefix "$folder" >/dev/null
for file in zevodu zavuvar zevodu-at-login zevodu.dat zevodu.ini install.sh share/doc/zevodu/README.md \
  share/man/man1/zevodu.1 share/man/man1/zavuvar.1 share/man/pl/man1/zevodu.1 share/man/pl/man1/zavuvar.1; do
  [[ -e "$folder/$file" ]] || fail "the install lacks $file"
done
for file in README.md LICENSE NEWS; do
  [[ ! -e "$folder/$file" ]] || fail "the install put $file at the folder's top"
done
for program in zevodu zavuvar zevodu-at-login; do
  file "$folder/$program" | grep -q ', stripped' || fail "cmake --install did not strip $program"
done
for program in zevodu zavuvar; do
  [[ $(readlink "$runner_home/.local/bin/$program") == "$folder/$program" ]] ||
    fail "$runner_home/.local/bin/$program does not lead to the folder's $program"
done
grep -qx "Exec=\"$folder/zevodu\"" "$runner_home/.local/share/applications/$id.zevodu.desktop" || fail "the viewer's menu entry does not point at the folder"
grep -qx "Exec=\"$folder/zavuvar\"" "$runner_home/.local/share/applications/$id.zavuvar.desktop" || fail "the editor's menu entry does not point at the folder"
grep -qx "Path=$folder" "$runner_home/.config/autostart/$id.zevodu.desktop" || fail "cmake --install put no login entry for the folder"
# install_manifest.txt names every file and link the install wrote, the menu's included.
sed 's|/\./|/|g' "$BUILD_DIR/install_manifest.txt" >"$WORK/manifest"
while read -r file; do
  grep -qxF "$file" "$WORK/manifest" || fail "install_manifest.txt lacks $file"
done < <(find "$folder" "$runner_home/.local" "$runner_home/.config" ! -type d)
validate_menu "$runner_home" "$runner_home/.config/autostart/$id.zevodu.desktop"
printf '"moja porada"\r\n' >"$folder/zevodu.dat"
as_runner cmake --install "$BUILD_DIR" --prefix "$folder" >/dev/null
[[ "$(cat "$folder/zevodu.dat")" == $'"moja porada"\r' ]] || fail "a second install replaced the tips"
cp "$SAMPLE_TIPS" "$folder/zevodu.dat"
check_starts as_runner "$runner_home" "$folder" 16
cmp -s "$folder/zevodu.dat" "$SAMPLE_TIPS" || fail "the installed editor changed the sample tips"
# The uninstall removes the folder and the folders it made for the menu and the links.
as_runner sh "$folder/install.sh" --uninstall --purge >/dev/null
for made in "$folder" "$runner_home"/.local/{bin,share/applications,share/metainfo,share/icons,share/man} \
  "$runner_home/.config/autostart"; do
  [[ ! -e $made ]] || fail "the uninstall left $made"
done
echo "install from the source tree: ok"

# "cmake --install" puts the package together in the build folder first: stopped there by
# a full disk at the first program, it has written nothing where it installs. Stopped
# half-way through the install folder (its installer killed at a rename), it is known as
# ours by the next one, which finishes it; the purge then leaves nothing.
folder=$runner_home/half-made
status=0
(
  ulimit -f 64
  as_runner cmake --install "$BUILD_DIR" --prefix "$folder" >/dev/null 2>&1
) || status=$?
[[ $status != 0 && ! -e $folder && ! -e $runner_home/.local ]] ||
  fail "the install with a full disk wrote into the home (status $status): $(ls -A "$runner_home")"
echo 0 >"$WORK/count"
status=0
as_runner env PATH="$stand_in:$PATH" STOP_COMMANDS=mv STOP_AT=10 STOP_COUNT="$WORK/count" \
  cmake --install "$BUILD_DIR" --prefix "$folder" >/dev/null 2>&1 || status=$?
[[ $status != 0 && -x $folder/zevodu ]] || fail "the install was not stopped half-way (status $status)"
as_runner cmake --install "$BUILD_DIR" --prefix "$folder" >/dev/null 2>"$WORK/said" ||
  fail "the install after one stopped half-way failed: $(cat "$WORK/said")"
file "$folder/zevodu" | grep -q ', stripped' || fail "the finished install's zevodu is not the whole stripped program"
# Nor is any package left in the build folder, the one of the install that the full disk
# ended included.
[[ -z $(find "$BUILD_DIR" -maxdepth 1 -name 'install-package.*') ]] ||
  fail "cmake --install left $(find "$BUILD_DIR" -maxdepth 1 -name 'install-package.*')"
as_runner sh "$folder/install.sh" --uninstall --purge >/dev/null 2>&1 || fail "the purge of the finished install failed"
[[ ! -e $folder && ! -e $runner_home/.local/bin ]] || fail "the purge of the finished install left $(ls -A "$folder" "$runner_home/.local" 2>&1)"
echo "an install from the source tree stopped half-way: ok"

# The release archive: one top folder, no absolute path, stripped programs.
packs=$WORK/packs
mkdir -p "$packs/old" "$packs/new"
(cd "$BUILD_DIR" && cpack -B "$packs/old" >/dev/null)
archive=$(ls "$packs"/old/zevodu-*.tar.gz)
top=$(basename "$archive" .tar.gz)
[[ $(tar -tzf "$archive" | cut -d/ -f1 | sort -u) == "$top" ]] || fail "the archive does not unpack into $top alone"
tar -xzf "$archive" -C "$packs/old"
for program in zevodu zavuvar zevodu-at-login; do
  file "$packs/old/$top/$program" | grep -q ', stripped' || fail "$program in the archive is not stripped"
done
# A newer build: here the same sources packed without stripping, so that every program
# file differs from the installed one.
(cd "$BUILD_DIR" && cpack -B "$packs/new" -D CPACK_STRIP_FILES=OFF >/dev/null)
chmod -R a+rX "$packs"
installer=$packs/old/$top/install.sh

# Folders that hold anyone else's files, a name on PATH that another program took, and
# ~/.local itself, whose share/ is where the menu entries go, each in a private home: the install is refused and so is the uninstall, and neither
# touches a thing. A name on PATH taken by a link (NAME->TARGET) is taken as much as by a
# file, whether the link leads to another program or to one named zevodu elsewhere. The last row is the default
# folder beside other programs' files: installed without touching them, and removed again
# down to the last folder it made, the data files only by the second, purging uninstall
# run from the installed folder.
# row | the files there | install | uninstall
while IFS='|' read -r row files install uninstall; do
  row_home=$WORK/table/$row
  mkdir -p "$row_home"
  for file in $files; do
    link=${file#*->}
    file=${file%%->*}
    mkdir -p "$(dirname "$row_home/$file")"
    if [[ $link != "$file" ]]; then
      ln -s "${link//HOME/$row_home}" "$row_home/$file"
    else
      echo "$row's $file" >"$row_home/$file"
    fi
  done
  before=$(tree "$row_home")
  before_times=$(tree "$row_home" times)
  status=0
  HOME=$row_home bash -c "${install//HOME/$row_home}" >/dev/null 2>"$WORK/said" || status=$?
  if [[ $row != default ]]; then
    [[ $status != 0 ]] || fail "$row: the install was not refused"
    grep -q 'nothing was written' "$WORK/said" || fail "$row: the refusal does not say so: $(cat "$WORK/said")"
    [[ $(tree "$row_home" times) == "$before_times" ]] ||
      fail "$row: the refused install changed: $(diff <(echo "$before_times") <(tree "$row_home" times) | head -5)"
    status=0
    HOME=$row_home bash -c "${uninstall//HOME/$row_home}" >/dev/null 2>"$WORK/said" || status=$?
    [[ $status != 0 ]] || fail "$row: the uninstall was not refused"
    [[ $(tree "$row_home" times) == "$before_times" ]] ||
      fail "$row: the refused uninstall changed: $(diff <(echo "$before_times") <(tree "$row_home" times) | head -5)"
    continue
  fi
  [[ $status == 0 ]] || fail "$row: the install failed: $(cat "$WORK/said")"
  untouched=$(comm -23 <(sort <<<"$before") <(tree "$row_home" | sort))
  [[ -z $untouched ]] || fail "$row: the install changed or removed: $untouched"
  installed=$row_home/.local/opt/zevodu
  HOME=$row_home sh "$installed/install.sh" --uninstall >/dev/null 2>&1 || fail "$row: the uninstall failed"
  [[ $(ls -A "$installed" | tr '\n' ' ') == "install.sh share zevodu.dat zevodu.ini " ]] ||
    fail "$row: the uninstall left: $(ls -A "$installed")"
  untouched=$(comm -23 <(sort <<<"$before") <(tree "$row_home" | sort))
  [[ -z $untouched ]] || fail "$row: the uninstall changed or removed: $untouched"
  HOME=$row_home sh "$installed/install.sh" --uninstall --purge >/dev/null 2>&1 || fail "$row: the purge failed"
  [[ $(tree "$row_home") == "$before" ]] || fail "$row: after the purge: $(diff <(echo "$before") <(tree "$row_home") | head -5)"
done <<END
local-share|.local/share/other-app/data .local/share/applications/other.desktop|sh $installer HOME/.local|sh $installer --uninstall HOME/.local
home-readme|README.md .local/share/other-app/data|sh $installer HOME|sh $installer --uninstall HOME
prefix-other|prefix/share/other/notes|cmake --install $BUILD_DIR --prefix HOME/prefix|sh $installer --uninstall HOME/prefix
bin-taken|.local/bin/zevodu|sh $installer|sh $installer --uninstall
bin-link|.local/bin/other .local/bin/zevodu->HOME/.local/bin/other|sh $installer|sh $installer --uninstall
bin-link-same-name|tools/zevodu .local/bin/zevodu->HOME/tools/zevodu|sh $installer|sh $installer --uninstall
local-itself||sh $installer HOME/.local|sh $installer --uninstall HOME/.local
default|README.md .local/share/applications/other.desktop .local/share/icons/hicolor/48x48/apps/other.png .local/share/man/man1/other.1 .local/bin/other|sh $installer|
END
echo "folders with other programs' files: ok"

# An earlier install where a link to the user's notes took the place of one of its
# folders, and whose manifest was edited by hand to name a file outside: the upgrade
# writes nothing, and the uninstall removes nothing, through the link or out there.
planted=$WORK/planted
installed=$planted/.local/opt/zevodu
mkdir -p "$planted/notes/zevodu"
HOME=$planted sh "$installer" >/dev/null 2>&1 || fail "the install beside the notes failed"
echo "the user's own notes" >"$planted/notes/zevodu/README.md"
echo "the user's own file" >"$planted/own-file"
rm -r "$installed/share/doc"
ln -s "$planted/notes" "$installed/share/doc"
printf 'file ../../../own-file\ndata ../../../notes/zevodu/README.md\n' >>"$installed/share/zevodu/manifest"
before=$(tree "$planted/notes" times; tree "$planted" | grep -F own-file)
status=0
HOME=$planted sh "$installer" >/dev/null 2>"$WORK/said" || status=$?
[[ $status != 0 ]] || fail "an upgrade through a link was not refused"
grep -q 'nothing was written' "$WORK/said" || fail "the refusal does not say so: $(cat "$WORK/said")"
HOME=$planted sh "$installed/install.sh" --uninstall --purge >/dev/null 2>&1 || fail "the uninstall failed"
[[ $(tree "$planted/notes" times; tree "$planted" | grep -F own-file) == "$before" ]] ||
  fail "the notes or the file outside were changed: $(ls -lA "$planted" "$planted/notes/zevodu")"
[[ ! -e $installed/zevodu && ! -e $installed/zevodu.dat ]] || fail "the uninstall left the programs or the tips"
echo "links in the folder and a manifest edited by hand: ok"

# An archive unpacked with a file missing (a copy cut short, a damaged medium): the install
# stops before it writes a thing, and says why.
broken=$WORK/broken
mkdir -p "$broken/home"
cp -a "$packs/old/$top" "$broken/package"
rm "$broken/package/share/doc/zevodu/NEWS"
before=$(tree "$broken/home" times)
status=0
HOME=$broken/home sh "$broken/package/install.sh" >/dev/null 2>"$WORK/said" || status=$?
[[ $status != 0 ]] || fail "the install from a package with a file missing succeeded"
grep -q 'could not all be read: nothing was written' "$WORK/said" || fail "the install from a package with a file missing said: $(cat "$WORK/said")"
[[ $(tree "$broken/home" times) == "$before" ]] ||
  fail "the install from a package with a file missing wrote: $(diff <(echo "$before") <(tree "$broken/home" times) | head -5)"
echo "a package with a file missing: ok"

# A folder named with a slash at its end is that folder, not the one it is in; one with
# ".." in the part still to be made is refused before anything is written.
named=$WORK/named
mkdir -p "$named/opt"
HOME=$named sh "$installer" "$named/opt/zevodu/" >/dev/null 2>&1 || fail "the install into a folder named with a slash failed"
[[ -f $named/opt/zevodu/zevodu && ! -e $named/opt/zevodu.dat && ! -e $named/opt/share ]] ||
  fail "the install named with a slash went elsewhere: $(ls -A "$named/opt")"
before=$(tree "$named" times)
status=0
HOME=$named sh "$installer" "$named/opt/new/../other" >/dev/null 2>"$WORK/said" || status=$?
[[ $status != 0 ]] || fail "a folder named with .. was not refused"
grep -q 'nothing was written' "$WORK/said" || fail "the refusal does not say so: $(cat "$WORK/said")"
[[ $(tree "$named" times) == "$before" ]] || fail "the refused install wrote: $(diff <(echo "$before") <(tree "$named" times) | head -5)"
echo "folders named with a slash or ..: ok"

# Manifest lines that no install writes, whether added by hand or cut short by a crash
# (the rows named cut-short have no line end), and lines that name a file which does not
# hold what their size and checksum say: each is named and left alone, and so is what it
# names, by an upgrade and by an uninstall; zevodu.dat and zevodu.ini go only with
# --purge, whatever the manifest says. The user's own things: empty folders, a launcher
# that starts the installed viewer, a file in the home, notes and a file named as a cut
# line would name in the install folder, and a copy of the viewer's icon in Documents.
# In a line, ICON stands for the size and checksum of the installed 48-pixel icon,
# README for those of the installed README.md.
# row | the line added (HOME, FOLDER, ICON, README) | the command (FOLDER) | whether it
# purges | what the installer says (FOLDER), when not that it left the line alone
while IFS='|' read -r row line command purges said; do
  row_home=$WORK/lines/$row
  installed=$row_home/.local/opt/zevodu
  mkdir -p "$row_home/Documents/empty" "$row_home/Documents/icons/16x16/apps" "$row_home/Music" \
    "$row_home/Desktop" "$row_home/.local/op"
  echo "the user's own file" >"$row_home/own-file"
  HOME=$row_home sh "$installer" >/dev/null 2>&1 || fail "$row: the install failed"
  printf '[Desktop Entry]\nType=Application\nName=Porada\nExec="%s/zevodu"\nPath=%s\n' \
    "$installed" "$installed" >"$row_home/Desktop/launcher.desktop"
  printf '"moja porada"\r\n' >"$installed/zevodu.dat"
  printf '2\r\n' >"$installed/zevodu.ini"
  echo "notatki" >"$installed/notatki.txt"
  echo "notes" >"$installed/notes.txt"
  echo "zev" >"$installed/share/doc/zev"
  icon=$installed/share/icons/hicolor/48x48/apps/$id.zevodu.png
  cp "$icon" "$row_home/Documents/icons/16x16/apps/$id.zevodu.png"
  line=${line//FOLDER/$installed}
  line=${line//HOME/$row_home}
  line=${line//ICON/$(stat -c %s "$icon") $(sha256sum <"$icon" | cut -d' ' -f1)}
  readme=$installed/share/doc/zevodu/README.md
  line=${line//README/$(stat -c %s "$readme") $(sha256sum <"$readme" | cut -d' ' -f1)}
  if [[ $row == cut-short* ]]; then
    printf '%s' "$line" >>"$installed/share/zevodu/manifest"
  else
    printf '%s\n' "$line" >>"$installed/share/zevodu/manifest"
  fi
  owned=(Documents Music Desktop .local/op own-file .local/opt/zevodu/notatki.txt .local/opt/zevodu/notes.txt
    .local/opt/zevodu/share/doc/zev)
  [[ $purges == yes ]] || owned+=(.local/opt/zevodu/zevodu.dat .local/opt/zevodu/zevodu.ini)
  before=$(cd "$row_home" && find "${owned[@]}" -printf '%p %y %T@\n' -type f -exec md5sum {} +)
  HOME=$row_home bash -c "${command//FOLDER/$installed}" >/dev/null 2>"$WORK/said" || fail "$row: ${command//FOLDER/$installed} failed: $(cat "$WORK/said")"
  after=$(cd "$row_home" && find "${owned[@]}" -printf '%p %y %T@\n' -type f -exec md5sum {} + 2>&1 || true)
  [[ $after == "$before" ]] || fail "$row: the user's own things changed: $(diff <(echo "$before") <(echo "$after") | head -5)"
  said=${said:-left alone: \"$line\"}
  grep -qF "${said//FOLDER/$installed}" "$WORK/said" || fail "$row: the line was not named: $(cat "$WORK/said")"
  # The purge removes the rest of what the install wrote.
  [[ $purges == no || $(cd "$installed" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ') == \
    "./notatki.txt ./notes.txt ./share ./share/doc ./share/doc/zev " ]] || fail "$row: the purge left $(find "$installed")"
done <<END
file-dat|file zevodu.dat|sh $installer|no|
file-ini|file zevodu.ini|sh FOLDER/install.sh --uninstall|no|
dotdot|file ../../../own-file|sh $installer|no|
file-notes|file notatki.txt|sh $installer|no|
file-notes-uninstall|file notatki.txt|sh FOLDER/install.sh --uninstall|no|
file-notes-other-bytes|file ICON notatki.txt|sh FOLDER/install.sh --uninstall --purge|yes|left alone: FOLDER/notatki.txt does not hold
data-notes|data notes.txt|sh FOLDER/install.sh --uninstall --purge|yes|
icon-dotdot|outside ICON HOME/.local/share/icons/hicolor/../../../../Documents/icons/16x16/apps/$id.zevodu.png|sh FOLDER/install.sh --uninstall --purge|yes|
folder-own|folder HOME/Documents/empty|sh FOLDER/install.sh --uninstall --purge|yes|
folder-home|folder HOME/Music|sh FOLDER/install.sh --uninstall --purge|yes|
outside-own|outside HOME/Desktop/launcher.desktop|sh FOLDER/install.sh --uninstall --purge|yes|
cut-short-folder|folder HOME/.local/op|sh FOLDER/install.sh --uninstall --purge|yes|
cut-short-file|file share/doc/zev|sh FOLDER/install.sh --uninstall --purge|yes|
cut-short-after-proof|file README share/doc/zev|sh FOLDER/install.sh --uninstall --purge|yes|left alone: FOLDER/share/doc/zev does not hold
END
echo "manifest lines that no install writes: ok"

# A data file that is a link is the user's, even one to a drive not mounted now: the
# install keeps it (and says so), the uninstall keeps it with the installer, and only
# the purge removes the link, never what it leads to.
linked=$WORK/linked
installed=$linked/.local/opt/zevodu
mkdir -p "$installed" "$linked/notes"
ln -s "/media/zevodu-test-$$/USB/porady.dat" "$installed/zevodu.dat"
ln -s "$linked/notes/zevodu.ini" "$installed/zevodu.ini"
HOME=$linked sh "$installer" --verbose >"$WORK/said" 2>&1 || fail "the install beside linked data files failed: $(cat "$WORK/said")"
for file in zevodu.dat zevodu.ini; do
  [[ -L $installed/$file ]] || fail "the install replaced the linked $file"
  grep -qxF "kept: $installed/$file" "$WORK/said" || fail "the install did not say it kept $file"
done
HOME=$linked sh "$installed/install.sh" --uninstall >/dev/null 2>&1 || fail "the uninstall beside linked data files failed"
[[ $(ls -A "$installed" | tr '\n' ' ') == "install.sh share zevodu.dat zevodu.ini " ]] ||
  fail "the uninstall did not keep the linked data files with the installer: $(ls -A "$installed")"
HOME=$linked sh "$installed/install.sh" --uninstall --purge >/dev/null 2>&1 || fail "the purge of linked data files failed"
# The folder was there before the install: it stays, empty.
[[ -z $(ls -A "$installed") ]] || fail "the purge left $(ls -A "$installed")"
echo "data files that are links: ok"

# The purge says what it removed when asked to, what it left in the folder, and where
# the lists the editor kept of this folder's tips stay: the state folder, the home
# folder's lists that carry the hash of the folder's path, the user's own folders under
# the temporary folder that name it. Another folder's and another user's are not named,
# and all of them are left as they are.
said_home=$WORK/purge-said
state=$said_home/.local/state/zevodu
said_tmp=$WORK/purge-tmp
mkdir -p "$state" "$said_tmp"
printf '"porada, której nie dało się zapisać"\r\n' >"$state/zevodu-kept.dat"
env -u XDG_STATE_HOME HOME="$said_home" sh "$installer" >/dev/null 2>&1 || fail "the install beside a state folder failed"
installed=$said_home/.local/opt/zevodu
tag=$(printf '%s' "$installed" | sha256sum | cut -c1-16)
printf '"porada obok"\r\n' >"$installed/zevodu-2026-12-14-090000.dat"
printf '"porada w domu"\r\n' >"$said_home/zevodu-$tag-2026-12-14-090001.dat"
printf '"cudza porada"\r\n' >"$said_home/zevodu-0123456789abcdef-2026-12-14-090002.dat"
# temporary_folder NAME OWNER NAMED: a folder under the temporary one, naming the folder
# NAMED, with a list in it.
temporary_folder() {
  mkdir -m 700 "$said_tmp/$1"
  printf '"porada w /tmp"\r\n' >"$said_tmp/$1/zevodu-2026-12-14-090003.dat"
  printf '%s\n' "$3" >"$said_tmp/$1/folder-programu.txt"
  chown -R "$2" "$said_tmp/$1"
}
temporary_folder zevodu-Ab3dE9 "$(id -u)" "$installed"
temporary_folder zevodu-other0 "$(id -u)" "$said_home/elsewhere"
[[ $(id -u) != 0 ]] || temporary_folder zevodu-nobody 65534 "$installed"
# What stays: the lists of all of them, and the folder that holds the one beside zevodu.dat.
kept_things() {
  tree "$state" times
  tree "$said_tmp" times
  (cd "$said_home" && find . -maxdepth 1 -type f -printf '%p %T@\n' -exec md5sum {} + | LC_ALL=C sort)
  echo "$(md5sum <"$installed/zevodu-2026-12-14-090000.dat") $(stat -c %Y "$installed/zevodu-2026-12-14-090000.dat")"
}
before=$(kept_things)
env -u XDG_STATE_HOME LC_ALL=C HOME="$said_home" TMPDIR="$said_tmp/" sh "$installed/install.sh" --uninstall --purge --verbose >"$WORK/said" 2>&1 ||
  fail "the purge beside a state folder failed: $(cat "$WORK/said")"
for file in zevodu.dat zevodu.ini zevodu; do
  grep -qxF "removed: $installed/$file" "$WORK/said" || fail "the purge did not say it removed $file: $(cat "$WORK/said")"
done
grep -qxF "zevodu and zavuvar are removed from $installed, with the tips of zevodu.dat; left in it: zevodu-2026-12-14-090000.dat." "$WORK/said" ||
  fail "the purge did not name what it left in the folder: $(cat "$WORK/said")"
grep -qxF "The lists of tips the editor kept when it could not save them in zevodu.dat stay where they are: $state, $said_home/zevodu-$tag-2026-12-14-090001.dat, $said_tmp/zevodu-Ab3dE9. Look through them, then remove them yourself." "$WORK/said" ||
  fail "the purge did not name the places of the kept lists: $(cat "$WORK/said")"
[[ $(ls -A "$installed") == zevodu-2026-12-14-090000.dat ]] || fail "the purge left in the folder: $(ls -A "$installed")"
[[ $(kept_things) == "$before" ]] || fail "the purge changed the kept lists: $(diff <(echo "$before") <(kept_things) | head -5)"
echo "what the purge says: ok"

# Folder names kept exactly as given, spaces at either end and a leading "-" included,
# beside the user's own empty folder of the name without them; a doubled slash counts as
# one, as it does for the file system; a name from an older system in ISO-8859-2 is
# installed and removed whole in a UTF-8 locale, where it is no UTF-8 text; a line break
# or a backslash is refused before anything is written.
# row | the folder's name | installed or refused
while IFS='|' read -r row name outcome; do
  odd=$WORK/odd/$row
  mkdir -p "$odd/tips"
  name=${name//NEWLINE/$'\n'}
  name=${name//LODZ/$'\xb3\xf3d\xbc'}
  cd "$odd"
  before=$(tree "$odd" times)
  status=0
  LC_ALL=C.UTF-8 HOME=$odd sh "$installer" -- "$name" >/dev/null 2>"$WORK/said" || status=$?
  if [[ $outcome == refused ]]; then
    [[ $status != 0 ]] || fail "$row: the install was not refused"
    grep -q 'choose a folder whose name' "$WORK/said" || fail "$row: the refusal does not say why: $(cat "$WORK/said")"
    [[ $(tree "$odd" times) == "$before" ]] || fail "$row: the refused install wrote"
    continue
  fi
  [[ $status == 0 ]] || fail "$row: the install failed: $(cat "$WORK/said")"
  [[ -f $odd/$name/zevodu && -f $odd/$name/zevodu.dat ]] || fail "$row: the install went elsewhere: $(ls -A "$odd")"
  grep -qxF "Exec=\"$(realpath -m -- "$odd/$name")/zevodu\"" "$odd/.local/share/applications/$id.zevodu.desktop" ||
    fail "$row: the menu entry does not name the folder exactly"
  LC_ALL=C.UTF-8 HOME=$odd sh "$odd/$name/install.sh" --uninstall --purge >/dev/null 2>"$WORK/said" ||
    fail "$row: the purge failed: $(cat "$WORK/said")"
  [[ $(ls -A "$odd") == tips && -d $odd/tips ]] || fail "$row: after the purge: $(ls -A "$odd"; cat "$WORK/said")"
done <<END
trailing-space|tips |installed
leading-space| tips|installed
leading-dash|-tips|installed
doubled-slash|new//tips|installed
iso-8859-2|porady-LODZ|installed
line-break|tipsNEWLINEx|refused
backslash|tips\\x|refused
END
cd "$ELSEWHERE"
echo "odd folder names: ok"

# Stopped at any step, an install or uninstall is finished by running the same command
# again, and an uninstall right after a stopped install removes all it wrote. The
# stand-in kills the installer at its commands' Nth call; every N is tried, up to the
# first one the run ends before.
# stopped COMMANDS N ARGUMENT...: the installer run with the home below, killed at the Nth
# call of one of COMMANDS (none at 0); true when it was killed.
run_home=$WORK/stops
stopped() {
  local commands=$1 at=$2 status=0
  shift 2
  echo 0 >"$WORK/count"
  # In a subshell that outlives it, so that bash's word of the kill goes where the
  # installer's own words go.
  (
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$run_home" PATH="$stand_in:$PATH" \
      STOP_COMMANDS="$commands" STOP_AT="$at" STOP_COUNT="$WORK/count" sh "$@" || exit $?
  ) >/dev/null 2>&1 || status=$?
  [[ $status == 137 ]] && return 0
  [[ $status == 0 ]] || fail "the installer $* stopped at $commands $at ended with status $status"
  return 1
}
quietly() { # ARGUMENT...
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$run_home" sh "$@" >/dev/null 2>"$WORK/said" ||
    fail "$* after a stop failed: $(cat "$WORK/said")"
}
# restore [SNAPSHOT]: the home as it was in SNAPSHOT, else empty.
restore() {
  rm -rf "$run_home"
  if [[ -n ${1:-} ]]; then cp -a "$1" "$run_home"; else mkdir "$run_home"; fi
}
empty_after() { # WHAT
  [[ -z $(ls -A "$run_home") ]] || fail "$1 left $(find "$run_home" | head -5)"
}
uninstall_command=("$run_home/.local/opt/zevodu/install.sh" --uninstall)
restore
! stopped mv 0 "$installer" || fail "the stand-in killed an install it was not asked to"
total=$(cat "$WORK/count")
[[ $total -gt 0 ]] || fail "the stand-in saw no mv"
installed_tree=$(tree "$run_home")
cp -a "$run_home" "$WORK/installed"
# stopped_install COMMAND AT: the install stopped at the AT-th call of COMMAND is finished
# by running it again, and purged right after the stop it leaves nothing.
stopped_install() {
  local command=$1 at=$2
  restore
  stopped "$command" "$at" "$installer" || fail "the install was not stopped at $command $at"
  [[ $command != cp || -n $(find "$run_home" -name '*.installing' -size +0) ]] ||
    fail "the install stopped at cp $at left no copy cut short"
  cp -a "$run_home" "$WORK/stopped"
  quietly "$installer"
  [[ $(tree "$run_home") == "$installed_tree" ]] ||
    fail "the install stopped at $command $at and run again: $(diff <(echo "$installed_tree") <(tree "$run_home") | head -5)"
  restore "$WORK/stopped"
  rm -r "$WORK/stopped"
  quietly "$installer" --uninstall --purge
  empty_after "the purge after the install stopped at $command $at"
}
for at in $(seq "$total"); do
  stopped_install mv "$at"
done
echo "install stopped at each of its $total mv calls: ok"

# A copy cut short, below the folder (the first program) and outside it (the last icon):
# the rerun replaces it, and the purge right after the stop removes it with the rest.
restore
! stopped cp 0 "$installer" || fail "the stand-in killed an install it was not asked to"
total=$(cat "$WORK/count")
for at in 1 "$total"; do
  stopped_install cp "$at"
done
echo "install stopped in its first and last copy: ok"

# The same for both uninstalls, stopped at each mv, rm and rmdir and run again (with the
# archive's installer, as the folder's own may be gone); the plain one keeps the data
# files, the installer and its manifest as it does when it runs through.
late_stops=
for purge in "" --purge; do
  restore "$WORK/installed"
  ! stopped "mv rm rmdir" 0 "${uninstall_command[@]}" $purge || fail "the stand-in killed an uninstall it was not asked to"
  total=$(cat "$WORK/count")
  uninstalled_tree=$(tree "$run_home")
  [[ -z $purge ]] || empty_after "the purge"
  for at in $(seq "$total"); do
    restore "$WORK/installed"
    stopped "mv rm rmdir" "$at" "${uninstall_command[@]}" $purge ||
      fail "the uninstall $purge was not stopped at step $at"
    # Stopped once its manifest is gone, the purge has only empty folders left to remove,
    # which the rerun removes as well.
    if [[ -n $purge && ! -e $run_home/.local/opt/zevodu/share/zevodu/manifest ]]; then
      [[ -z $(find "$run_home" ! -type d) ]] || fail "the purge stopped at step $at left files: $(find "$run_home" ! -type d)"
      late_stops="$late_stops $at"
    fi
    quietly "$installer" --uninstall $purge
    [[ $(tree "$run_home") == "$uninstalled_tree" ]] ||
      fail "the uninstall $purge stopped at step $at and run again: $(diff <(echo "$uninstalled_tree") <(tree "$run_home") | head -5)"
  done
  echo "uninstall${purge:+ $purge} stopped at each of its $total steps: ok"
done
[[ -n $late_stops ]] || fail "no purge was stopped after it removed its manifest"
echo "purge stopped after its manifest was removed, finished by a rerun, at steps:$late_stops"

# A home named otherwise than the file system names it: with a slash at its end, through
# a link, or with data and config folders named with slashes to spare. The purge leaves
# nothing and names no line of the manifest, and neither does a purge stopped at its last
# step and run again, which removes the empty folders up to the home.
# row | HOME (REAL for the home's own name, LINK for a link to it) | XDG_DATA_HOME and
# XDG_CONFIG_HOME, or nothing for neither
while IFS='|' read -r row spelled xdg; do
  real=$WORK/homes/$row
  mkdir -p "$real"
  ln -s "$real" "$WORK/homes/$row-link"
  spelled=${spelled//REAL/$real}
  spelled=${spelled//LINK/$WORK/homes/$row-link}
  settings=(HOME="$spelled")
  [[ -z $xdg ]] || settings+=(XDG_DATA_HOME="$real/data/" XDG_CONFIG_HOME="$real//config")
  purge=("$real/.local/opt/zevodu/install.sh" --uninstall --purge)
  for stop in none last; do
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME "${settings[@]}" sh "$installer" >/dev/null 2>"$WORK/said" ||
      fail "$row: the install failed: $(cat "$WORK/said")"
    if [[ $stop == last ]]; then
      cp -a "$real" "$WORK/homes/installed"
      echo 0 >"$WORK/count"
      env -u XDG_DATA_HOME -u XDG_CONFIG_HOME "${settings[@]}" PATH="$stand_in:$PATH" STOP_COMMANDS="mv rm rmdir" \
        STOP_AT=0 STOP_COUNT="$WORK/count" sh "${purge[@]}" >/dev/null 2>&1 || fail "$row: the purge failed"
      rm -rf "$real"
      mv "$WORK/homes/installed" "$real"
      last=$(cat "$WORK/count")
      echo 0 >"$WORK/count"
      status=0
      (
        env -u XDG_DATA_HOME -u XDG_CONFIG_HOME "${settings[@]}" PATH="$stand_in:$PATH" STOP_COMMANDS="mv rm rmdir" \
          STOP_AT="$last" STOP_COUNT="$WORK/count" sh "${purge[@]}" || exit $?
      ) >/dev/null 2>&1 || status=$?
      [[ $status == 137 ]] || fail "$row: the purge was not stopped at its last step (status $status)"
      purge=("$installer" --uninstall --purge "$real/.local/opt/zevodu")
    fi
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME "${settings[@]}" sh "${purge[@]}" >/dev/null 2>"$WORK/said" ||
      fail "$row, stopped at $stop: the purge failed: $(cat "$WORK/said")"
    [[ -z $(ls -A "$real") ]] || fail "$row, stopped at $stop: the purge left $(cd "$real" && find . | head -5)"
    [[ ! -s $WORK/said ]] || fail "$row, stopped at $stop: the purge said: $(head -3 "$WORK/said")"
  done
done <<END
slash-at-end|REAL/|
link|LINK|
data-and-config|REAL|yes
END
echo "homes named otherwise than the file system names them: ok"

# Another user's home: run as root with HOME naming it, the installer refuses before it
# writes a thing, saying as whom to run it. Without root, the nearest existing folder of
# a new one is root's: refused the same way.
before=$(tree "$home" times)
status=0
if [[ $(id -u) == 0 ]]; then
  HOME=$home sh "$installer" >/dev/null 2>"$WORK/said" || status=$?
  who=nobody
else
  HOME=$home sh "$installer" "/zevodu-test-$$/folder" >/dev/null 2>"$WORK/said" || status=$?
  who=root
fi
[[ $status != 0 ]] || fail "an install into a folder of $who was not refused"
grep -q "nothing was written\. Run it as $who\.$" "$WORK/said" || fail "the refusal does not say as whom to run it: $(cat "$WORK/said")"
[[ $(tree "$home" times) == "$before" ]] || fail "the refused install changed the home of $who"
echo "another user's home: ok"

# A folder holding a folder the user cannot read may hold anyone's files: refused, with
# nothing written.
unreadable=$home/unreadable
as_user mkdir -p "$unreadable/notes"
as_user chmod 000 "$unreadable/notes"
status=0
as_user sh "$installer" "$unreadable" >/dev/null 2>"$WORK/said" || status=$?
[[ $status != 0 ]] || fail "an install into a folder with an unreadable folder in it was not refused"
grep -q 'cannot read: nothing was written' "$WORK/said" || fail "the refusal does not say why: $(cat "$WORK/said")"
[[ $(ls -A "$unreadable") == notes && ! -e $home/.local ]] || fail "the refused install wrote: $(ls -A "$unreadable" "$home")"
as_user chmod 700 "$unreadable/notes"
rm -r "$unreadable"
echo "a folder holding one the user cannot read: ok"

# Installed by the user into the default folder; the tip is edited with the real editor.
cd "$home"
as_user tar -xzf "$archive"
as_user sh "$top/install.sh" >/dev/null 2>&1
folder=$home/.local/opt/zevodu
for file in zevodu zavuvar zevodu-at-login zevodu.dat zevodu.ini; do
  [[ -e "$folder/$file" ]] || fail "the archive's installer left out $file"
done
cmp -s "$folder/zevodu.dat" "$SAMPLE_TIPS" || fail "the installer did not copy the sample tips"
autostart=$home/.config/autostart/$id.zevodu.desktop
validate_menu "$home" "$autostart"

# On PATH: the links start the programs of the folder, and man finds both pages in
# English and in Polish.
on_path=(env PATH="$home/.local/bin:/usr/bin:/bin" MANPAGER=cat PAGER=cat MANWIDTH=80)
cd "$ELSEWHERE"
launch "$WORK/stderr" as_user "${on_path[@]}" zevodu
viewer=$program_pid
window=$(wait_window "Tomvir ...")
[[ $(read_number "$window" 25x17+336+208) == 16 ]] || fail "zevodu on PATH does not show the folder's 16 tips"
press "$window" Escape
wait_exit $viewer
launch "$WORK/stderr" as_user "${on_path[@]}" zavuvar
editor=$program_pid
press "$(wait_window "Zavuvar Tomvir")" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "zavuvar on PATH ended with status $exit_status"
cmp -s "$folder/zevodu.dat" "$SAMPLE_TIPS" || fail "zavuvar on PATH did not save in the folder"
for program in zevodu zavuvar; do
  [[ $(as_user "${on_path[@]}" man -w $program) -ef $home/.local/share/man/man1/$program.1 ]] ||
    fail "man finds $(as_user "${on_path[@]}" man -w $program) for $program"
  [[ $(as_user "${on_path[@]}" man -L pl -w $program) -ef $home/.local/share/man/pl/man1/$program.1 ]] ||
    fail "man -L pl finds $(as_user "${on_path[@]}" man -L pl -w $program) for $program"
done
as_user "${on_path[@]}" man zevodu 2>&1 | grep -q '^KEYS' || fail "man zevodu shows no keys"
as_user "${on_path[@]}" man -L pl zevodu 2>&1 | grep -q '^KLAWISZE' || fail "man -L pl zevodu shows no keys"
as_user "${on_path[@]}" man zavuvar 2>&1 | grep -q 'Ctrl+Shift+Z' || fail "man zavuvar does not show Ctrl+Shift+Z"
echo "links and manual pages: ok"

launch "$WORK/stderr" as_user "$folder/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
add_tip "$window" 'Moja porada: zażółć gęślą jaźń'
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "the editor ended with status $exit_status"
grep -q $'^"Moja porada: za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1"\r$' "$folder/zevodu.dat" ||
  fail "the edited tip is not in zevodu.dat"
printf '2\r\n' >"$folder/zevodu.ini"
cp -p "$folder/zevodu.dat" "$folder/zevodu.ini" "$WORK/"

# The upgrade, with the login entry removed by hand before: the upgrade puts it back.
cd "$home"
rm -rf "$top"
as_user tar -xzf "$packs/new/$top.tar.gz"
rm "$autostart"
as_user sh "$top/install.sh" >/dev/null 2>&1
for program in zevodu zavuvar zevodu-at-login; do
  cmp -s "$folder/$program" "$top/$program" || fail "the upgrade did not replace $program"
done
cmp -s "$folder/zevodu.dat" "$WORK/zevodu.dat" || fail "the upgrade changed the edited tips"
cmp -s "$folder/zevodu.ini" "$WORK/zevodu.ini" || fail "the upgrade changed zevodu.ini"
validate_menu "$home" "$autostart"
check_starts as_user "$home" "$folder" 17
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

# A second install folder takes over the menu, the links and the autostart; uninstalling
# the first leaves them to the second.
second=$home/second
as_user sh "$home/$top/install.sh" "$second" >/dev/null 2>&1
grep -qF "$second/" "$applications/$id.zevodu.desktop" || fail "the menu entry does not start the second install"
[[ $(readlink "$home/.local/bin/zevodu") == "$second/zevodu" ]] || fail "the link on PATH does not lead to the second install"
as_user sh "$folder/install.sh" --uninstall >/dev/null 2>&1
for entry in "$applications/$id.zevodu.desktop" "$applications/$id.zavuvar.desktop" "$autostart" \
  "$home/.local/share/icons/hicolor/48x48/apps/$id.zavuvar.png" "$home/.local/bin/zavuvar" \
  "$home/.local/share/man/pl/man1/zevodu.1"; do
  [[ -e $entry ]] || fail "uninstalling the first folder removed the second's $entry"
done
as_user sh "$second/install.sh" --uninstall --purge >/dev/null 2>&1
[[ ! -e $second ]] || fail "the uninstall with --purge left $(ls -A "$second")"

# The uninstall removes the programs, menu entries and links, and keeps the data files
# with the installer, whose --purge then removes the rest.
for file in "$folder/zevodu" "$folder/zavuvar" "$folder/zevodu-at-login" "$folder/samples" \
  "$applications/$id.zevodu.desktop" "$applications/$id.zavuvar.desktop" "$autostart" \
  "$home/.local/bin/zevodu" "$home/.local/share/man/man1/zevodu.1"; do
  [[ ! -e $file && ! -L $file ]] || fail "the uninstall left $file"
done
[[ $(ls -A "$folder" | tr '\n' ' ') == "install.sh share zevodu.dat zevodu.ini " ]] || fail "the uninstall left: $(ls -A "$folder")"
[[ -z $(find "$home/.local/share" -name "$id.*") ]] || fail "the uninstall left: $(find "$home/.local/share" -name "$id.*")"
cmp -s "$folder/zevodu.dat" "$WORK/zevodu.dat" || fail "the uninstall changed the tips"
cmp -s "$folder/zevodu.ini" "$WORK/zevodu.ini" || fail "the uninstall changed zevodu.ini"
as_user sh "$folder/install.sh" --uninstall --purge >/dev/null 2>&1
for made in "$home/.local/opt" "$home"/.local/{bin,share/applications,share/metainfo,share/icons,share/man} \
  "$home/.config/autostart"; do
  [[ ! -e $made ]] || fail "the purge left $made"
done
echo "uninstall: ok"
