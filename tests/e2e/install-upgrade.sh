#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An install beside what came before it: an upgrade of an install whose manifest lists no
# sizes or checksums and no login entry puts the login entry in place and leaves nothing
# of ours behind; the uninstall of ~/.local/opt/zevodu leaves the menu entries, links and
# login entry that a second install at ~/.local/opt/zevodu-old took over, whichever form
# its manifest has; and of two installs started together the second waits for the first,
# so the manifest lists all they wrote and a purge leaves nothing; so does a "cmake
# --install" started while an uninstall runs.
source "$(dirname "$0")/common.sh"
BUILD_DIR=${BUILD_DIR:?BUILD_DIR must name the build folder}
id=${APP_ID_PREFIX:?APP_ID_PREFIX must name the id prefix of the desktop entries}

# The release archive's contents, unpacked: what cpack packs.
package=$WORK/package
cmake --install "$BUILD_DIR" --component programs --prefix "$package" >/dev/null
installer=$package/install.sh

run() { # HOME ARGUMENT...: the installer's command run for the home HOME
  local run_home=$1
  shift
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$run_home" sh "$@"
}

# The paths a manifest lists.
listed() { # MANIFEST
  sed -E 's/^(data|folder|file|outside) (([0-9]+ [0-9a-f]{64}|link [^ ]+) )?//' "$1"
}

# Everything in a home but what the test itself put there.
tree() {
  (cd "$1" && find . -mindepth 1 -printf '%p %y %l\n' | LC_ALL=C sort)
}

# older_form MANIFEST: the manifest as an install wrote it before it listed sizes,
# checksums and link targets.
older_form() {
  sed -E -i 's/^(file|outside) ([0-9]+ [0-9a-f]{64}|link [^ ]+) /\1 /' "$1"
}

# An install made before every install had a login entry, whose manifest lists no proofs:
# the upgrade adds the entry, writes a proof for every file, and the purge then removes
# all of it.
older=$WORK/older
folder=$older/.local/opt/zevodu
mkdir -p "$older"
run "$older" "$installer" >/dev/null 2>&1 || fail "the install to be made older failed"
manifest=$folder/share/zevodu/manifest
older_form "$manifest"
sed -i -e "\|/autostart/$id.zevodu.desktop\$|d" -e "\|^folder $older/.config|d" "$manifest"
rm -rf "$older/.config"
grep -qE '^(file|outside) [0-9]' "$manifest" && fail "the older manifest still lists proofs"
printf '"moja porada"\r\n' >"$folder/zevodu.dat"
run "$older" "$installer" >/dev/null 2>"$WORK/said" || fail "the upgrade of an older install failed: $(cat "$WORK/said")"
grep -qx "Path=$folder" "$older/.config/autostart/$id.zevodu.desktop" || fail "the upgrade put no login entry in place"
[[ -x $folder/zevodu && $(cat "$folder/zevodu.dat") == $'"moja porada"\r' ]] || fail "the upgrade lost the programs or the tips"
unproved=$(grep -E '^(file|outside) ' "$manifest" | grep -vE '^(file|outside) ([0-9]+ [0-9a-f]{64}|link [^ ]+) ' || true)
[[ -z $unproved ]] || fail "the upgrade left lines without a proof: $unproved"
[[ ! -s $WORK/said ]] || fail "the upgrade of an older install complained: $(cat "$WORK/said")"
run "$older" "$folder/install.sh" --uninstall --purge >/dev/null 2>"$WORK/said" || fail "the purge after the upgrade failed: $(cat "$WORK/said")"
[[ -z $(tree "$older") ]] || fail "the purge after the upgrade of an older install left: $(tree "$older")"
echo "upgrade of an install without proofs or login entry: ok"

# Two installs, ~/.local/opt/zevodu first and ~/.local/opt/zevodu-old after it, which takes
# over the menu entries, links, icons, pages and login entry. Uninstalling the first, with
# its manifest in either form, leaves all of them to the second: a name is matched whole,
# never as the start of another.
pair=$WORK/pair
mkdir -p "$pair"
run "$pair" "$installer" >/dev/null 2>&1 || fail "the install of zevodu failed"
run "$pair" "$installer" "$pair/.local/opt/zevodu-old" >/dev/null 2>&1 || fail "the install of zevodu-old failed"
grep -qx "Path=$pair/.local/opt/zevodu-old" "$pair/.local/share/applications/$id.zevodu.desktop" ||
  fail "the second install did not take over the menu"
cp -a "$pair" "$WORK/pair-installed"
second_before=$(tree "$pair/.local/opt/zevodu-old")
outside_before=$(tree "$pair/.local/share"; tree "$pair/.local/bin"; tree "$pair/.config")
for form in proofs older; do
  rm -rf "$pair"
  cp -a "$WORK/pair-installed" "$pair"
  [[ $form == proofs ]] || older_form "$pair/.local/opt/zevodu/share/zevodu/manifest"
  run "$pair" "$pair/.local/opt/zevodu/install.sh" --uninstall --purge >/dev/null 2>"$WORK/said" ||
    fail "$form: the purge of zevodu failed: $(cat "$WORK/said")"
  [[ ! -e $pair/.local/opt/zevodu ]] || fail "$form: the purge of zevodu left $(ls -A "$pair/.local/opt/zevodu")"
  outside_after=$(tree "$pair/.local/share"; tree "$pair/.local/bin"; tree "$pair/.config")
  [[ $outside_after == "$outside_before" ]] ||
    fail "$form: the purge of zevodu removed what zevodu-old took over: $(diff <(echo "$outside_before") <(echo "$outside_after") | head -5)"
  [[ $(tree "$pair/.local/opt/zevodu-old") == "$second_before" ]] || fail "$form: the purge of zevodu changed zevodu-old"
done
run "$pair" "$pair/.local/opt/zevodu-old/install.sh" --uninstall --purge >/dev/null 2>&1 || fail "the purge of zevodu-old failed"
# The folders the first install made for the menu stay, empty: the second did not make them.
[[ -z $(find "$pair" ! -type d) ]] || fail "the purge of both left: $(find "$pair" ! -type d)"
echo "zevodu uninstalled beside zevodu-old: ok"

# Every file outside the install folder of HOME and inside it, each listed in its MANIFEST.
all_listed() { # HOME MANIFEST WHAT
  local list folder=${2%/share/zevodu/manifest}
  list=$(listed "$2")
  while read -r file; do
    grep -qxF -- "${file#"$folder"/}" <<<"$list" || fail "$3: the manifest does not list $file"
  done < <(find "$1/.local/share" "$1/.local/bin" "$1/.config" "$folder" ! -type d ! -path "$2")
}

# A stand-in for a command on PATH that holds the installer at its HOLD_AT-th call until
# HOLD_RELEASE exists; stand-in/mv for renames, stand-in-rm/rm for removals.
stand_in=$WORK/stand-in
mkdir -p "$stand_in" "$WORK/stand-in-rm"
cat >"$stand_in/mv" <<'END'
#!/bin/sh
n=$(($(cat "$HOLD_COUNT") + 1))
echo $n >"$HOLD_COUNT"
if [ "$n" = "$HOLD_AT" ]; then
  : >"$HOLD_REACHED"
  while [ ! -e "$HOLD_RELEASE" ]; do sleep 0.05; done
fi
exec "/usr/bin/${0##*/}" "$@"
END
chmod +x "$stand_in/mv"
ln -s "$stand_in/mv" "$WORK/stand-in-rm/rm"
# held STAND-IN HOME AT ARGUMENT...: the installer run in the background for HOME, held at
# the AT-th call of STAND-IN's command; sets held_pid once it is held there.
held() {
  local commands=$1 held_home=$2 at=$3
  shift 3
  rm -f "$WORK/reached" "$WORK/release"
  echo 0 >"$WORK/count"
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$held_home" PATH="$commands:$PATH" \
    HOLD_COUNT="$WORK/count" HOLD_AT="$at" HOLD_REACHED="$WORK/reached" HOLD_RELEASE="$WORK/release" \
    sh "$@" >/dev/null 2>"$WORK/first" &
  held_pid=$!
  for _ in $(seq 200); do
    [[ ! -e $WORK/reached ]] || return 0
    sleep 0.05
  done
  fail "the installer $* did not reach call $at"
}

# Two installs at once. The first is held at one of its renames, when it has written some
# of its files, until the second has had time to run through; the second must wait for
# the first instead. Then both end, and the purge leaves nothing.
together=$WORK/together
mkdir -p "$together"
held "$stand_in" "$together" 10 "$installer" --autostart
first=$held_pid
run "$together" "$installer" >/dev/null 2>"$WORK/second" &
second=$!
sleep 2
if ! kill -0 $second 2>/dev/null; then
  touch "$WORK/release"
  wait $first || true
  fail "the second install ran through while the first was half-way: $(cat "$WORK/second")"
fi
grep -q "another install or uninstall for $together is running: waiting" "$WORK/second" ||
  fail "the waiting install does not say why: $(cat "$WORK/second")"
touch "$WORK/release"
wait $first || fail "the first install failed: $(cat "$WORK/first")"
wait $second || fail "the second install failed: $(cat "$WORK/second")"
all_listed "$together" "$together/.local/opt/zevodu/share/zevodu/manifest" "two installs at once"
run "$together" "$together/.local/opt/zevodu/install.sh" --uninstall --purge >/dev/null 2>&1 || fail "the purge after two installs failed"
[[ -z $(tree "$together") ]] || fail "the purge after two installs at once left: $(tree "$together")"
echo "two installs at once: ok"

# "cmake --install" started while a purge runs, held at its first removal: the install
# puts the package together in the build folder meanwhile, and writes nothing into the
# install folder until the purge has ended. Then it installs the whole of it, listed in
# its manifest, and the next purge leaves nothing.
both=$WORK/both
mkdir -p "$both"
run "$both" "$installer" >/dev/null 2>&1 || fail "the install to be purged failed"
held "$WORK/stand-in-rm" "$both" 1 "$both/.local/opt/zevodu/install.sh" --uninstall --purge
purge=$held_pid
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$both" cmake --install "$BUILD_DIR" \
  >/dev/null 2>"$WORK/cmake" &
install=$!
for _ in $(seq 600); do
  ! grep -q "another install or uninstall for $both is running: waiting" "$WORK/cmake" || break
  kill -0 $install 2>/dev/null || break
  sleep 0.1
done
touch "$WORK/release"
wait $purge || fail "the purge failed: $(cat "$WORK/first")"
wait $install || fail "cmake --install started during a purge failed: $(cat "$WORK/cmake")"
grep -q "waiting for it to end" "$WORK/cmake" || fail "cmake --install did not wait for the purge: $(cat "$WORK/cmake")"
folder=$both/.local/opt/zevodu
[[ -x $folder/zevodu && -f $folder/zevodu.dat ]] || fail "cmake --install after the purge did not install: $(ls -A "$folder")"
all_listed "$both" "$folder/share/zevodu/manifest" "cmake --install during a purge"
run "$both" "$folder/install.sh" --uninstall --purge >/dev/null 2>&1 || fail "the purge after cmake --install failed"
[[ -z $(tree "$both") ]] || fail "the purge after cmake --install left: $(tree "$both")"
echo "cmake --install during a purge: ok"
