#!/usr/bin/env bash
# Builds the release version of the game and starts it in a window.
# Arguments are passed on to the game, e.g. ./run.sh --scene Gallery, ./run.sh --culture de-DE.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target eurobudget

exec ./build/release/eurobudget "$@"
