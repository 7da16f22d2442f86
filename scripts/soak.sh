#!/usr/bin/env bash
# The long soak: a bot plays MONTHS months (default 24) through the real scenes in a release
# build, checking the cash to the cent, the save and the statistics after every payment, and
# that resident memory after the last month is within 1 MB of the memory after the second.
#
#     scripts/soak.sh [MONTHS]
set -euo pipefail
cd "$(dirname "$0")/.."
months=${1:-24}

./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target test_scenes
EB_SOAK_MONTHS=$months ./build/release/src/scenes/test_scenes --gtest_filter='Soak.*'
