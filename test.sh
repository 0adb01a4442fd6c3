#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test: the format check, the whole suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzzing run of each
# target, and last the suite of the normal build, whose CTest summary ends the output.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh test
scripts/check-format.sh
scripts/build.sh
echo "== sanitizers"
scripts/sanitize.sh
echo "== fuzzing"
scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
echo "== tests"
cd build
ctest --output-on-failure -j"$(nproc)"
