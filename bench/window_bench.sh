#!/usr/bin/env bash
# Measures the game in a real window on a virtual X display:
#   - start-up: time from starting the process to its first drawn frame (goal <= 0.12 s),
#     read from the game's own timestamped "First frame drawn at <unix time>" log line;
#   - memory: resident set (VmRSS) with the gallery open (goal <= 46 MB);
#   - idle CPU: share of one core used while the gallery sits still (goal <= 2 %).
#
# Usage: bench/window_bench.sh [path/to/eurobudget]   (default: build/release/eurobudget)
# Needs Xvfb. Start-up is the best and the median of RUNS runs; the machine's load shows.
set -euo pipefail
cd "$(dirname "$0")/.."

GAME=${1:-build/release/eurobudget}
RUNS=${RUNS:-7}
IDLE_SECONDS=${IDLE_SECONDS:-5}
SETTLE_SECONDS=${SETTLE_SECONDS:-3}

source bench/window_lib.sh
window_bench_setup window_bench "$GAME"
echo "display $DISPLAY, game $GAME"

now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }
ticks=$(getconf CLK_TCK)

# --- start-up -------------------------------------------------------------------------------
startups=()
for scene in Start Gallery; do
  times=()
  for run in $(seq "$RUNS"); do
    log="$work/start-$scene-$run.log"
    t0=$(now)
    "$GAME" --scene "$scene" --data-dir "$work/data" --log-file "$log" >/dev/null 2>&1 &
    game_pid=$!
    for _ in $(seq 400); do grep -q "First frame drawn at" "$log" 2>/dev/null && break; sleep 0.01; done
    kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
    t1=$(grep -o "First frame drawn at [0-9.]*" "$log" | awk '{print $5}')
    times+=("$(calc "$t1 - $t0")")
  done
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  best=$(echo "$sorted" | head -1)
  median=$(echo "$sorted" | sed -n "$(( (RUNS + 1) / 2 ))p")
  printf 'first frame, %-8s best %.3f s  median %.3f s  (goal <= 0.120 s)\n' "$scene" "$best" "$median"
done

# --- memory and idle CPU in the gallery -----------------------------------------------------
"$GAME" --scene Gallery --data-dir "$work/data" --log-file "$work/gallery.log" >/dev/null 2>&1 &
game_pid=$!
sleep "$SETTLE_SECONDS"
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$game_pid/status")
hwm_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status")
cpu0=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
t0=$(now)
sleep "$IDLE_SECONDS"
cpu1=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
t1=$(now)
kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
printf 'memory in the gallery: VmRSS %.1f MB (peak %.1f MB)  (goal <= 46 MB)\n' \
  "$(calc "$rss_kb / 1024")" "$(calc "$hwm_kb / 1024")"
printf 'idle CPU in the gallery: %.2f %% of a core over %.1f s  (goal <= 2 %%)\n' \
  "$(calc "($cpu1 - $cpu0) / $ticks / ($t1 - $t0) * 100")" "$(calc "$t1 - $t0")"
grep -m1 "Drawing with" "$work/gallery.log" || true
