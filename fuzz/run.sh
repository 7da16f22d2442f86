#!/usr/bin/env bash
# Runs every fuzz target built in the given folder for a fixed number of inputs, starting
# from the seed inputs in fuzz/seeds/NAME/ when there are any.
set -euo pipefail
build=${1:?usage: fuzz/run.sh BUILD_DIR [RUNS]}
runs=${2:-20000}
here=$(cd "$(dirname "$0")" && pwd)
status=0
for bin in "$build"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  corpus=$(mktemp -d)
  seeds=()
  [ -d "$here/seeds/$name" ] && seeds=("$here/seeds/$name")
  echo "fuzz: $name ($runs runs)"
  if ! "$bin" -runs="$runs" -max_len=65536 -seed=1 "$corpus" "${seeds[@]}" >"$corpus.log" 2>&1; then
    tail -n 40 "$corpus.log"
    status=1
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $status
