#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds into build/; the programs and data files land in build/bin.
# Usage: scripts/build.sh [programs]
# "programs" builds what "cmake --install" puts into the program folder (the two programs,
# the viewer's login check and the sample files) without the tests, so it needs no
# GoogleTest (./run.sh); with no argument everything is built, tests included.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[[ -n "${CI:-}" ]] && werror=ON
configure=(cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEVODU_WERROR="$werror")
if [[ "${1:-}" == programs ]]; then
  # A build folder made by ./test.sh keeps its tests configured; a new one gets none.
  [[ -f build/CMakeCache.txt ]] || configure+=(-DBUILD_TESTING=OFF)
  "${configure[@]}" >/dev/null
  cmake --build build -j"$(nproc)" --target zevodu zavuvar zevodu-at-login sample_data
else
  "${configure[@]}" -DBUILD_TESTING=ON >/dev/null
  cmake --build build -j"$(nproc)"
fi
