#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs whatever the build, the tests or the benchmarks need and is not there yet.
# Usage: scripts/setup.sh [build|test|bench]
# build: the programs alone (./run.sh); test: also the tests and their tools (./test.sh);
# bench: the programs and the benchmarks (bench/README.md). Without root or sudo, prints
# the packages to install and fails.
set -euo pipefail

# Run-time needs are here too: the platform plugins, and the Polish Qt texts of dialogs.
packages=(cmake g++ pkg-config qt6-base-dev libxcb1-dev qt6-qpa-plugins qt6-translations-l10n)
case "${1:-build}" in
  build) ;;
  test)
    packages+=(libgtest-dev clang-format clang libclang-rt-14-dev
      xvfb xdotool xclip x11-utils x11-xserver-utils fonts-dejavu-core imagemagick tesseract-ocr tesseract-ocr-eng
      qt6-gtk-platformtheme python3-pyatspi at-spi2-core dbus-x11 gir1.2-atspi-2.0
      desktop-file-utils appstream librsvg2-bin python3 man-db groff-base file
      openbox dbus-daemon libsm-dev inotify-tools fortunes-pl wpolish acl e2fsprogs)
    ;;
  bench) packages+=(libbenchmark-dev valgrind time xvfb xdotool x11-utils bc fortunes-pl) ;;
  *) echo "usage: scripts/setup.sh [build|test|bench]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null && { sudo -n true 2>/dev/null || id -nG | grep -qwE 'sudo|wheel|admin'; }; then
  sudo=(sudo)
else
  cat >&2 <<END
These Debian packages are missing:
  ${missing[*]}
Installing them needs root, and this user is not root and cannot use sudo.
Ask an administrator to run, then run this again:
  apt-get install ${missing[*]}
END
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
