#!/usr/bin/env bash
# Installs whatever the build and the tests need and is not there yet.
# Usage: scripts/setup.sh [build|test]
set -euo pipefail

packages=(cmake g++ pkg-config qt6-base-dev libxcb1-dev libsm-dev libgtest-dev clang-format)
if [[ "${1:-build}" == test ]]; then
  packages+=(xvfb xdotool xclip x11-utils x11-xserver-utils fonts-dejavu-core imagemagick tesseract-ocr tesseract-ocr-eng inotify-tools clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
