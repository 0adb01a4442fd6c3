#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What an install says: a short summary in the user's language (Polish where the locale's
# messages are Polish, English otherwise) that names the folder, how to start the
# programs, the login start and its box, and how to remove it all; each file's line only
# when asked for. The same from "cmake --install", which decides the folder when it runs:
# under a second home it installs into that home, not the one the build was configured
# under.
source "$(dirname "$0")/common.sh"
BUILD_DIR=${BUILD_DIR:?BUILD_DIR must name the build folder}
id=${APP_ID_PREFIX:?APP_ID_PREFIX must name the id prefix of the desktop entries}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
[[ -n $version ]] || fail "the build folder names no version"

package=$WORK/package
cmake --install "$BUILD_DIR" --component programs --prefix "$package" >/dev/null
installer=$package/install.sh

# said_in LANGUAGE FOLDER FILE: FILE holds the summary of an install into FOLDER in
# LANGUAGE (pl or en), and no line of a single file.
said_in() {
  local language=$1 folder=$2 file=$3 first uninstall box
  if [[ $language == pl ]]; then
    first="zevodu i zavuvar $version są zainstalowane w $folder."
    uninstall="Odinstalowanie: $folder/install.sh --uninstall (porady zostają; z --purge usuwa i je)."
    box="Po zalogowaniu zevodu pokazuje poradę, dopóki jego pole „Pokazuj Tomvir” jest zaznaczone lub wyszarzone; wyczyść je, a nie będzie się uruchamiać."
  else
    first="zevodu and zavuvar $version are installed in $folder."
    uninstall="To remove it all: $folder/install.sh --uninstall (keeps the tips; --purge removes them too)."
    box="At login zevodu shows a tip while its box \"Pokazuj Tomvir\" is ticked or greyed; clear the box to keep it from starting."
  fi
  for line in "$first" "$box" "$uninstall"; do
    grep -qxF -- "$line" "$file" || fail "$language: the summary lacks \"$line\": $(cat "$file")"
  done
  if grep -qE '^(installed|kept|removed): |^-- (Installing|Up-to-date|Kept): ' "$file"; then
    fail "$language: the summary comes with the file-by-file lines: $(head -5 "$file")"
  fi
}

# The archive's installer, by the locale's variables: LC_ALL before LC_MESSAGES before
# LANG. With ~/.local/bin on PATH the summary starts the programs by name, else by their
# path in the folder.
# row | the locale (variables for env) | whether ~/.local/bin is on PATH | the language
while IFS='|' read -r row locale on_path language; do
  row_home=$WORK/archive/$row
  folder=$row_home/.local/opt/zevodu
  mkdir -p "$row_home"
  path=/usr/bin:/bin
  [[ $on_path == no ]] || path=$row_home/.local/bin:$path
  # shellcheck disable=SC2086
  env -u LC_ALL -u LC_MESSAGES -u LANGUAGE $locale PATH="$path" HOME="$row_home" sh "$installer" \
    >"$WORK/said" 2>"$WORK/errors" || fail "$row: the install failed: $(cat "$WORK/errors")"
  said_in "$language" "$folder" "$WORK/said"
  if [[ $on_path == yes ]]; then
    grep -qE ': zevodu, zavuvar\.$' "$WORK/said" || fail "$row: the summary does not start the programs by name: $(cat "$WORK/said")"
  else
    grep -qF ": $folder/zevodu, $folder/zavuvar;" "$WORK/said" ||
      fail "$row: the summary does not give the programs' paths: $(cat "$WORK/said")"
  fi
  # shellcheck disable=SC2086
  env -u LC_ALL -u LC_MESSAGES -u LANGUAGE $locale HOME="$row_home" sh "$folder/install.sh" --uninstall --purge \
    >"$WORK/said" 2>"$WORK/errors" || fail "$row: the purge failed: $(cat "$WORK/errors")"
  if [[ $language == pl ]]; then
    removed="zevodu i zavuvar są usunięte z $folder, razem z poradami."
  else
    removed="zevodu and zavuvar are removed from $folder, with their tips."
  fi
  [[ $(cat "$WORK/said") == "$removed" ]] || fail "$row: the purge said: $(cat "$WORK/said")"
done <<END
polish|LANG=pl_PL.UTF-8|yes|pl
polish-messages|LC_MESSAGES=pl_PL.UTF-8 LANG=en_US.UTF-8|no|pl
english|LANG=en_GB.UTF-8|no|en
all-c|LC_ALL=C LANG=pl_PL.UTF-8|yes|en
END
echo "the archive's summary in Polish and in English: ok"

# Asked for, each file's line comes too.
verbose=$WORK/verbose
mkdir -p "$verbose"
env LC_ALL=C HOME="$verbose" sh "$installer" --verbose >"$WORK/said" 2>&1 || fail "the verbose install failed"
grep -qxF "installed: $verbose/.local/opt/zevodu/zevodu" "$WORK/said" || fail "--verbose does not name each file: $(cat "$WORK/said")"
echo "the file-by-file lines when asked for: ok"

# "cmake --install" under a second home. Staged first, where a folder fixed at configure
# time would show without writing into that other home.
second=$WORK/second-home
mkdir -p "$second"
DESTDIR=$WORK/staged HOME=$second cmake --install "$BUILD_DIR" >/dev/null 2>&1 || fail "the staged install failed"
[[ -x $WORK/staged$second/.local/opt/zevodu/zevodu ]] ||
  fail "cmake --install under HOME=$second put the programs elsewhere: $(find "$WORK/staged" -name zevodu -type f)"
folder=$second/.local/opt/zevodu
for language in pl en; do
  if [[ $language == pl ]]; then locale=LANG=pl_PL.UTF-8; else locale=LANG=C; fi
  env -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u XDG_DATA_HOME -u XDG_CONFIG_HOME "$locale" HOME="$second" \
    cmake --install "$BUILD_DIR" >"$WORK/said" 2>"$WORK/errors" || fail "$language: cmake --install under a second home failed: $(cat "$WORK/errors")"
  [[ -x $folder/zevodu && -f $folder/zevodu.dat ]] || fail "$language: cmake --install under a second home did not install there"
  grep -qx "Exec=\"$folder/zevodu\"" "$second/.local/share/applications/$id.zevodu.desktop" ||
    fail "$language: the menu entry of the second home does not name its folder"
  grep -qx "Path=$folder" "$second/.config/autostart/$id.zevodu.desktop" || fail "$language: no login entry for the second home"
  said_in "$language" "$folder" "$WORK/said"
  HOME=$second sh "$folder/install.sh" --uninstall --purge >/dev/null 2>&1 || fail "$language: the purge in the second home failed"
  [[ -z $(ls -A "$second") ]] || fail "$language: the purge in the second home left $(ls -A "$second")"
done
echo "cmake --install under a second home, with its summary: ok"
