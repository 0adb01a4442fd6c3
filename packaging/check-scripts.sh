#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The set-up scripts fail early and say what to do: ./run.sh without a display stops before
# the set-up and the build, and beside an install says which copy it starts;
# scripts/setup.sh for a user without root or sudo names the
# exact packages to install.
# Usage: check-scripts.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run.sh in a copy whose set-up and build only leave a mark.
mkdir -p "$work/tree/scripts"
cp "$source_dir/run.sh" "$work/tree/"
for script in setup build; do
  printf '#!/bin/sh\ntouch "%s/ran-%s"\n' "$work" "$script" >"$work/tree/scripts/$script.sh"
  chmod +x "$work/tree/scripts/$script.sh"
done
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$work/tree/run.sh" 2>"$work/message" || status=$?
[[ $status != 0 ]] || fail "run.sh without a display ended with status 0"
[[ ! -e $work/ran-setup && ! -e $work/ran-build ]] || fail "run.sh without a display went on to the set-up or the build"
grep -q 'xvfb-run ./run.sh' "$work/message" || fail "run.sh without a display does not say how to run it: $(cat "$work/message")"

# run.sh with a display starts the build's copy; where an install exists, it says which
# copy runs and whose tips it shows, naming the install's folder. Without one it says
# nothing of the kind.
mkdir -p "$work/tree/build/bin" "$work/home/opt/zevodu" "$work/home/.local/bin" "$work/bare"
printf '#!/bin/sh\necho "the build'"'"'s viewer"\n' >"$work/tree/build/bin/zevodu"
cp "$work/tree/build/bin/zevodu" "$work/home/opt/zevodu/zevodu"
chmod +x "$work/tree/build/bin/zevodu" "$work/home/opt/zevodu/zevodu"
ln -s "$work/home/opt/zevodu/zevodu" "$work/home/.local/bin/zevodu"
for home in home bare; do
  HOME=$work/$home DISPLAY=:99 "$work/tree/run.sh" >"$work/out" 2>"$work/message" ||
    fail "run.sh with a stand-in build failed: $(cat "$work/message")"
  grep -qx "the build's viewer" "$work/out" || fail "run.sh did not start the build's copy: $(cat "$work/out")"
  if [[ $home == home ]]; then
    tr '\n' ' ' <"$work/message" | grep -qF "the build's own copy, $work/tree/build/bin/zevodu, with the tips of $work/tree/build/bin/zevodu.dat. The install in $work/home/opt/zevodu keeps its own tips in $work/home/opt/zevodu/zevodu.dat" ||
      fail "run.sh beside an install does not say which copy runs and whose tips it shows: $(cat "$work/message")"
  else
    [[ ! -s $work/message ]] || fail "run.sh without an install spoke of one: $(cat "$work/message")"
  fi
done

# setup.sh as a user with neither root nor sudo, on a system where only cmake is installed.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<END
#!/bin/sh
echo "\$3" >>"$work/asked"
[ "\$3" = cmake ] && printf 'install ok installed'
exit 0
END
printf '#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n' >"$work/bin/sudo"
for command in apt-get id; do
  # Nothing may be installed; and the user is in no admin group.
  printf '#!/bin/sh\n' >"$work/bin/$command"
done
printf 'echo "%s ran" >&2\nexit 1\n' apt-get >>"$work/bin/apt-get"
printf 'case "$1" in -u) echo 1000 ;; -nG) echo user ;; esac\n' >>"$work/bin/id"
chmod +x "$work/bin"/*
status=0
PATH=$work/bin:$PATH bash "$source_dir/scripts/setup.sh" test >"$work/out" 2>&1 || status=$?
[[ $status != 0 ]] || fail "setup.sh without root or sudo ended with status 0"
expected=$(grep -vx cmake "$work/asked" | tr '\n' ' ')
[[ -n $expected ]] || fail "setup.sh asked about no packages"
grep -qxF "  apt-get install ${expected% }" "$work/out" ||
  fail "setup.sh does not print the exact install command for: ${expected% }; it printed: $(cat "$work/out")"
if grep -q 'apt-get ran' "$work/out"; then fail "setup.sh ran apt-get without root"; fi
echo "set-up scripts: ok"
