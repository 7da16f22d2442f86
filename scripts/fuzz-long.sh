#!/usr/bin/env bash
# Long fuzzing: builds the fuzz targets and runs every one of them for MINUTES minutes (default
# 10) in turn. The corpus is kept in fuzz/seeds/NAME: inputs that reach new code are added
# there, so the next run (and the short runs of ./test.sh) start from them. A crash leaves its
# input as fuzz/crash-NAME-* and makes the script fail.
#
#     scripts/fuzz-long.sh [MINUTES] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
shift || true

./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in build/fuzz/fuzz/fuzz_*; do
    [ -x "$bin" ] && targets+=("$(basename "$bin")")
  done
fi
status=0
for name in "${targets[@]}"; do
  mkdir -p "fuzz/seeds/$name"
  echo "fuzz-long: $name for $minutes min"
  if ! "build/fuzz/fuzz/$name" -max_total_time=$((minutes * 60)) -max_len=65536 \
    -artifact_prefix="fuzz/crash-$name-" "fuzz/seeds/$name" >"build/fuzz/$name.log" 2>&1; then
    tail -n 40 "build/fuzz/$name.log"
    status=1
  fi
  grep -E "^#[0-9]+.*DONE|^Done" "build/fuzz/$name.log" | tail -n 1 || true
done
exit $status
