#!/usr/bin/env bash
# Configures and builds into build/; the programs and data files land in build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[[ -n "${CI:-}" ]] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEVODU_WERROR="$werror" >/dev/null
cmake --build build -j"$(nproc)"
