#!/usr/bin/env bash
# Start-up CPU in a real window on a virtual X display: how much processor time the game's
# main thread (the one that paints and draws) and the whole process use in their first
# seconds, from the default start scene on to the main menu, and when the first frame was
# drawn. Read from /proc/PID/task/PID/stat (utime + stime) SECONDS after the process started.
#
# Usage: bench/startup_cpu.sh [path/to/eurobudget]   (default: build/release/eurobudget)
# Needs Xvfb. Prints every run and the median of RUNS runs; the machine's load shows.
set -euo pipefail
cd "$(dirname "$0")/.."

GAME=${1:-build/release/eurobudget}
RUNS=${RUNS:-7}
SECONDS_WATCHED=${SECONDS_WATCHED:-5}
SCENE=${SCENE:-}

source bench/window_lib.sh
window_bench_setup startup_cpu "$GAME"
echo "display $DISPLAY, game $GAME, ${SECONDS_WATCHED} s per run"

now() { date +%s.%N; }
ticks=$(getconf CLK_TCK)
scene_args=()
[ -n "$SCENE" ] && scene_args=(--scene "$SCENE")

mains=(); totals=(); firsts=()
for run in $(seq "$RUNS"); do
  log="$work/run-$run.log"
  rm -rf "$work/data"
  t0=$(now)
  "$GAME" "${scene_args[@]}" --data-dir "$work/data" --log-file "$log" >/dev/null 2>&1 &
  game_pid=$!
  # The process's own start time (in clock ticks since boot) is the zero of the watch.
  start_ticks=$(awk '{print $22}' "/proc/$game_pid/stat")
  boot=$(awk '{print $1}' /proc/uptime)
  started=$(awk -v s="$start_ticks" -v t="$ticks" 'BEGIN { printf "%.6f", s / t }')
  sleep "$(awk -v b="$boot" -v s="$started" -v w="$SECONDS_WATCHED" 'BEGIN { d = w - (b - s); if (d < 0) d = 0; printf "%.3f", d }')"
  main=$(awk '{print $14 + $15}' "/proc/$game_pid/task/$game_pid/stat")
  total=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
  t1=$(grep -o "First frame drawn at [0-9.]*" "$log" | awk '{print $5}' || true)
  first=$(awk -v a="${t1:-0}" -v b="$t0" 'BEGIN { printf "%.3f", (a > 0 ? a - b : -1) }')
  mains+=("$(awk -v c="$main" -v t="$ticks" 'BEGIN { printf "%.3f", c / t }')")
  totals+=("$(awk -v c="$total" -v t="$ticks" 'BEGIN { printf "%.3f", c / t }')")
  firsts+=("$first")
  printf 'run %d: main thread %s s, process %s s, first frame %s s\n' "$run" "${mains[-1]}" "${totals[-1]}" "$first"
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
printf 'median of %d: main-thread CPU %s s, process CPU %s s in the first %s s; first frame %s s (goal <= 0.120 s)\n' \
  "$RUNS" "$(median "${mains[@]}")" "$(median "${totals[@]}")" "$SECONDS_WATCHED" "$(median "${firsts[@]}")"
