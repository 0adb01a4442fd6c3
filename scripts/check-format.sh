#!/usr/bin/env bash
# Fails when a C++ source file is not formatted by the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
[[ ${#sources[@]} -eq 0 ]] && exit 0
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "Source files are not formatted: run clang-format -i on the files above." >&2
  exit 1
fi
