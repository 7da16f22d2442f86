#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice: a normal debug build, then the same
# tests under the address and undefined-behaviour sanitizers, then short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)
export CTEST_PARALLEL_LEVEL=$jobs
export CTEST_OUTPUT_ON_FAILURE=1

echo "== debug build and tests"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

echo "== sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --preset asan -j "$jobs"

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzzing"
  cmake --preset fuzz >/dev/null
  # Only the fuzz targets and what they link are built with clang.
  cmake --build --preset fuzz -j "$jobs" --target fuzzers
  ./fuzz/run.sh build/fuzz
fi
