#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ source file is not formatted by the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
[[ ${#sources[@]} -eq 0 ]] && exit 0
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "Source files are not formatted: run clang-format -i on the files above." >&2
  exit 1
fi
# Every source and script file carries its licence.
mapfile -t unlicensed < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.sh' \
  '*.py' '*.cmake' '*CMakeLists.txt' run.sh test.sh .ci/run | xargs -r grep -L 'SPDX-License-Identifier: MIT')
if [[ ${#unlicensed[@]} -gt 0 ]]; then
  echo "Files without an SPDX-License-Identifier line: ${unlicensed[*]}" >&2
  exit 1
fi
