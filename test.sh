#!/usr/bin/env bash
# Sets up, builds and runs every test; the last line is CTest's summary.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test
scripts/check-format.sh
scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)"
