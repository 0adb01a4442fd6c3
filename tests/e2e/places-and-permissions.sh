#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the user's files hold and who may read them survive the real editor's saves.
# A list the recovery folder cannot take goes beside zevodu.dat, then to the home
# folder under a name that says whose it is, then to a folder of the user's alone under
# the temporary folder, the same one each time, standard error names it, and the next
# start offers the newest, while another program folder's start offers none of them;
# only where no place takes it is it lost, and standard error says so. With the
# recovery folder closed, a file the editor must write in place is still saved, its old
# bytes kept meanwhile in the home folder. A save keeps the file's access control list: a
# user it shuts out stays shut out, a group it does not let write stays read-only. In
# an append-only program folder a save leaves nothing beside the file. Needs the
# superuser: other users, their ACL entries and the append-only attribute are made here
# (numbers of users and groups no account has, so nothing of the machine's is written).
source "$(dirname "$0")/common.sh"
if [[ $(id -u) != 0 ]]; then
  echo "places and permissions: skipped, other users are made by the superuser" >&2
  exit 0
fi
user=64010
as_user=(setpriv --reuid=$user --regid=$user --clear-groups
  env HOME="$WORK/home" TMPDIR="$WORK/tmp" XDG_STATE_HOME="$XDG_STATE_HOME" XDG_RUNTIME_DIR=)
trap 'chattr -a "$PROGRAM_FOLDER" 2>/dev/null || true; cleanup' EXIT
start_display
install_programs zavuvar
chmod 755 "$WORK" "$PROGRAM_FOLDER"
cd "$ELSEWHERE"

before=$'"pierwsza"\r\n"druga"\r\n'

# --- No place for the list ---------------------------------------------------------
mkdir -p "$WORK/home" "$WORK/tmp" "$XDG_STATE_HOME/zevodu" "$WORK/aside"
chown $user:$user "$PROGRAM_FOLDER" "$WORK/home" "$WORK/tmp" "$XDG_STATE_HOME"
chmod 700 "$WORK/tmp"
# The recovery folder itself is root's: nothing of the user's can go there.
chmod 700 "$XDG_STATE_HOME/zevodu"

# kept_in FOLDER: the lists kept directly in that folder.
kept_in() {
  find "$1" -maxdepth 1 -name 'zevodu-*.dat' -type f
}
# In the home folder a list's name carries the hash of the program folder's real path.
tag=$(printf '%s' "$(realpath "$PROGRAM_FOLDER")" | sha256sum | cut -c1-16)

# round N: the editor, as the user, on the two tips adds "runda N"; another writer
# then replaces zevodu.dat, and SIGTERM ends the editor, which may not replace that
# writer's file and has to keep its list somewhere. Earlier rounds' lists are put
# aside, so that no start offers them.
round() {
  printf '%s' "$before" >"$PROGRAM_FOLDER/zevodu.dat"
  chown $user:$user "$PROGRAM_FOLDER/zevodu.dat"
  launch "$WORK/stderr" "${as_user[@]}" "$PROGRAM_FOLDER/zavuvar"
  local editor=$program_pid window
  window=$(wait_window "Zavuvar Tomvir")
  add_tip "$window" "runda $1"
  printf '"inny edytor %s"\r\n' "$1" >"$PROGRAM_FOLDER/zevodu.dat"
  kill -TERM $editor
  wait_exit $editor
  [[ $exit_status == 1 ]] || fail "round $1: status $exit_status: $(cat "$WORK/stderr")"
  [[ "$(cat "$PROGRAM_FOLDER/zevodu.dat")" == "$(printf '"inny edytor %s"\r\n' "$1")" ]] ||
    fail "round $1: the other writer's file was replaced"
}

# expect_kept_in N FOLDER: the list of round N went to one new file in that folder, the
# user's alone, named on standard error. The file is put aside, its path in kept_at[N].
declare -A kept_at
expect_kept_in() {
  local kept
  mapfile -t kept < <(kept_in "$2")
  [[ ${#kept[@]} == 1 ]] || fail "round $1: lists in $2: ${kept[*]}; $(cat "$WORK/stderr")"
  printf '%s"runda %s"\r\n' "$before" "$1" | cmp -s - "${kept[0]}" ||
    fail "round $1: the kept list holds: $(od -c "${kept[0]}" | head -3)"
  [[ $(stat -c %a:%u "${kept[0]}") == 600:$user ]] ||
    fail "round $1: the kept list is $(stat -c %a:%u "${kept[0]}")"
  grep -qF "Listę porad z edytora zachowano w pliku „${kept[0]}”" "$WORK/stderr" ||
    fail "round $1: standard error: $(cat "$WORK/stderr")"
  echo "round $1: kept in ${kept[0]}" >&2
  kept_at[$1]=${kept[0]}
  mv "${kept[0]}" "$WORK/aside/$1"
}

round 1
expect_kept_in 1 "$PROGRAM_FOLDER"

# The program folder refuses new files: the home folder.
chown root:root "$PROGRAM_FOLDER"
round 2
expect_kept_in 2 "$WORK/home"
[[ ${kept_at[2]##*/} == zevodu-$tag-????-??-??-??????.dat ]] ||
  fail "round 2: the name does not say whose the list is: ${kept_at[2]}"

# The home folder refuses them too: a new private folder under the temporary one.
chown root:root "$WORK/home"
round 3
private=$(find "$WORK/tmp" -mindepth 1 -maxdepth 1 -name 'zevodu-??????' -type d)
[[ -n "$private" && $(stat -c %a:%u "$private") == 700:$user ]] ||
  fail "round 3: no private folder under the temporary one: $(ls -la "$WORK/tmp")"
expect_kept_in 3 "$private"

# Again: the same private folder takes it.
round 4
expect_kept_in 4 "$private"
[[ $(find "$WORK/tmp" -mindepth 1 -maxdepth 1 -name "zevodu-*" | wc -l) == 1 ]] ||
  fail "round 4: another folder under the temporary one: $(ls -la "$WORK/tmp")"

# Nowhere at all: the list is lost, and standard error says why.
chown root:root "$WORK/tmp" "$private"
round 5
[[ -z "$(kept_in "$PROGRAM_FOLDER"; kept_in "$WORK/home"; find "$WORK/tmp" -name 'zevodu-*.dat')" ]] ||
  fail "round 5: a list was kept after all"
grep -q "Nie udało się też zachować listy porad z edytora: .*Listy nie udało się zapisać także w folderze programu, w folderze domowym ani w folderze plików tymczasowych." "$WORK/stderr" ||
  fail "round 5: standard error: $(cat "$WORK/stderr")"
echo "round 5: kept nowhere, and said so" >&2
chown $user:$user "$PROGRAM_FOLDER" "$WORK/home" "$WORK/tmp" "$private"
for n in 1 2 3 4; do mv "$WORK/aside/$n" "${kept_at[$n]}"; done

# Another program folder of the same user starts with no word of these lists: none of
# them is its own.
other=$WORK/other-programs
mkdir "$other"
cp "$BIN_DIR/zavuvar" "$other/"
printf '"inna instalacja"\r\n' >"$other/zevodu.dat"
chown -R $user:$user "$other"
launch "$WORK/stderr" "${as_user[@]}" "$other/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
[[ $(inner_size "$window") == 312x229 ]] || fail "another program folder's start offered a list"
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "another program folder: status $exit_status: $(cat "$WORK/stderr")"
[[ "$(cat "$other/zevodu.dat")" == "$(printf '"inna instalacja"\r\n')" ]] ||
  fail "another program folder: zevodu.dat holds: $(od -c "$other/zevodu.dat" | head -3)"
echo "another program folder's start offered nothing" >&2

# The next start, with the recovery folder still root's, tells of the lists kept
# elsewhere and offers the newest, round 4's; imported after the selected first tip,
# it is saved on leaving.
launch "$WORK/stderr" "${as_user[@]}" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
# The start's box comes before the window.
box=$(wait_window "Zavuvar Tomvir")
[[ $(inner_size "$box") != 312x229 ]] || fail "the next start offered nothing"
press "$box" alt+z
press "$(wait_window "Zavuvar Tomvir" "$box")" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "the kept list offered: status $exit_status: $(cat "$WORK/stderr")"
printf '"inny edytor 5"\r\n%s"runda 4"\r\n' "$before" | cmp -s - "$PROGRAM_FOLDER/zevodu.dat" ||
  fail "the kept list offered: zevodu.dat holds: $(od -c "$PROGRAM_FOLDER/zevodu.dat" | head -4)"
echo "the next start offered round 4's list, the newest" >&2
rm -f "$PROGRAM_FOLDER"/zevodu-*.dat
chown root:root "$PROGRAM_FOLDER"

# --- A write in place with the recovery folder closed ---------------------------------
# The program folder takes no new file, so zevodu.dat is written in place; its old bytes
# go to the home folder meanwhile, and nothing of them is left after either save.
rm -rf "$WORK"/home/zevodu-*.dat "$WORK"/tmp/zevodu-*
printf '%s' "$before" >"$PROGRAM_FOLDER/zevodu.dat"
chown $user:$user "$PROGRAM_FOLDER/zevodu.dat"
launch "$WORK/stderr" "${as_user[@]}" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
add_tip "$window" "w miejscu"
press "$window" ctrl+s
printf '%s"w miejscu"\r\n' "$before" >"$WORK/saved.dat"
becomes_same "$PROGRAM_FOLDER/zevodu.dat" "$WORK/saved.dat" ||
  fail "write in place: after Ctrl+S zevodu.dat holds: $(od -c "$PROGRAM_FOLDER/zevodu.dat" | head -4); $(cat "$WORK/stderr")"
add_tip "$window" "i jeszcze"
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "write in place: status $exit_status: $(cat "$WORK/stderr")"
printf '%s"w miejscu"\r\n"i jeszcze"\r\n' "$before" | cmp -s - "$PROGRAM_FOLDER/zevodu.dat" ||
  fail "write in place: zevodu.dat holds: $(od -c "$PROGRAM_FOLDER/zevodu.dat" | head -4)"
left=$(find "$WORK/home" "$WORK/tmp" -name '*zapis*')
[[ -z "$left" ]] || fail "write in place: copies left: $left"
echo "write in place with the recovery folder closed: saved twice, nothing left" >&2

# --- The access control list kept --------------------------------------------------
# bob is shut out by the list, carol reads as a member of the group; in the second
# list alice may write, and the group, whose bits hold the list's mask, may not.
group=64020 bob=64021 carol=64022 alice=64023
as() { # UID COMMAND...: runs the command as that user in the group.
  local uid=$1
  shift
  setpriv --reuid="$uid" --regid="$uid" --groups=$group "$@"
}
tips=$PROGRAM_FOLDER/zevodu.dat
acl_rounds=(
  "u::rw-,u:$bob:---,g::r--,m::r--,o::---"
  "u::rw-,u:$alice:rw-,g::r--,m::rw-,o::---"
)
for acl in "${acl_rounds[@]}"; do
  printf '%s' "$before" >"$tips"
  chown root:$group "$tips"
  chmod 640 "$tips"
  setfacl --set "$acl" "$tips" ||
    { echo "access control lists: skipped, the file system keeps none" >&2; break; }
  getfacl -n "$tips" >"$WORK/acl-before" 2>/dev/null
  launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
  editor=$program_pid
  window=$(wait_window "Zavuvar Tomvir")
  add_tip "$window" "po zapisie"
  press "$window" alt+k
  wait_exit $editor
  [[ $exit_status == 0 ]] || fail "ACL $acl: status $exit_status: $(cat "$WORK/stderr")"
  printf '%s"po zapisie"\r\n' "$before" | cmp -s - "$tips" || fail "ACL $acl: the tip was not saved"
  getfacl -n "$tips" 2>/dev/null | diff "$WORK/acl-before" - >&2 || fail "ACL $acl: the list changed"
  as $carol cat "$tips" >/dev/null || fail "ACL $acl: a member of the group cannot read"
  ! as $carol sh -c ": >>'$tips'" 2>/dev/null || fail "ACL $acl: the group may write"
  if [[ $acl == *:$bob:* ]]; then
    ! as $bob cat "$tips" >/dev/null 2>&1 || fail "ACL $acl: the user shut out reads the tips"
  else
    as $alice sh -c ": >>'$tips'" || fail "ACL $acl: the user let write may not"
  fi
  echo "ACL $acl: kept" >&2
done
setfacl -b "$tips" 2>/dev/null || true

# --- The append-only folder ---------------------------------------------------------
# A save now and one on leaving; nothing is left beside the file, and no copy of the
# old bytes in the recovery folder.
printf '%s' "$before" >"$tips"
rm -rf "${XDG_STATE_HOME:?}/zevodu"
if ! chattr +a "$PROGRAM_FOLDER" 2>/dev/null; then
  echo "append-only folder: skipped, the file system keeps no such attribute" >&2
  echo "places and permissions: ok"
  exit 0
fi
launch "$WORK/stderr" "$PROGRAM_FOLDER/zavuvar"
editor=$program_pid
window=$(wait_window "Zavuvar Tomvir")
add_tip "$window" "trzecia"
press "$window" ctrl+s
printf '%s"trzecia"\r\n' "$before" >"$WORK/saved.dat"
becomes_same "$tips" "$WORK/saved.dat" ||
  fail "append-only folder: after Ctrl+S zevodu.dat holds: $(od -c "$tips" | head -4); beside it: $(ls -A "$PROGRAM_FOLDER" | tr '\n' ' ')"
add_tip "$window" "czwarta"
press "$window" alt+k
wait_exit $editor
[[ $exit_status == 0 ]] || fail "append-only folder: status $exit_status: $(cat "$WORK/stderr")"
printf '%s"trzecia"\r\n"czwarta"\r\n' "$before" | cmp -s - "$tips" ||
  fail "append-only folder: zevodu.dat holds: $(od -c "$tips" | head -4)"
left=$(ls -A "$PROGRAM_FOLDER" | grep -v -x -e zavuvar -e zevodu.dat || true)
[[ -z "$left" ]] || fail "append-only folder: left behind: $left"
copies=$(find "$XDG_STATE_HOME" -name '*.zapis-*' 2>/dev/null || true)
[[ -z "$copies" ]] || fail "append-only folder: copies left: $copies"
chattr -a "$PROGRAM_FOLDER"
echo "append-only folder: saved twice, nothing left" >&2
echo "places and permissions: ok"
