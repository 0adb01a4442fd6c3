#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang, ASan and UBSan into build-fuzz/ and runs
# each for the given number of seconds (default 30), starting from the corpus in
# tests/fuzz/corpus. A long run: scripts/fuzz.sh 3600
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
# Long enough for an input to cross the reader's and the writer's 64 KB buffers.
max_len=150000
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake -S . -B build-fuzz -DZEVODU_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzreader fuzzroundtrip fuzzshortreads >/dev/null

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in reader roundtrip shortreads; do
  corpus=build-fuzz/corpus-$target
  mkdir -p "$corpus"
  echo "fuzz$target: ${seconds} s"
  # A copy of the seeds, so that a run's new inputs do not land in the repository.
  status=0
  build-fuzz/tests/fuzz/fuzz$target -max_total_time="$seconds" -max_len=$max_len -timeout=10 \
    -artifact_prefix=build-fuzz/crash-$target- "$corpus" tests/fuzz/corpus/$target \
    >build-fuzz/fuzz-$target.log 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|Done|==[0-9]+==|SUMMARY|invariant)' build-fuzz/fuzz-$target.log || true
  if [[ $status -ne 0 ]]; then
    echo "fuzz$target found a failure (build-fuzz/fuzz-$target.log, build-fuzz/crash-$target-*)" >&2
    exit 1
  fi
done
