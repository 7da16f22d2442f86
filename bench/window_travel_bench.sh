#!/usr/bin/env bash
# Plays the game in a real window on a virtual X display (1280x720, the software renderer) and
# measures, in this order:
#   - rest: the main menu, the game room with the month's popup waiting, the payment screen
#     waiting, and the gallery, each left alone for REST_SECONDS: frames drawn and wake-ups
#     of the main thread per second, and the CPU used (goal < 0.5 % of a core);
#   - memory: resident set (VmRSS) at each of those screens and the peak (VmHWM) of the run
#     (goals < 40 MB steady, < 46 MB peak);
#   - the camera's travel from the calendar to the door: frames presented per second (goal:
#     the display rate, 60) and main-thread CPU per frame, median and worst (goal < 8 ms).
# The game drives itself only where a player would (real clicks with xdotool on the places it
# reports in its log); frame times come from its EB_FRAME_STATS file.
#
# Usage: bench/window_travel_bench.sh [path/to/eurobudget]   (default: build/release/eurobudget)
# LOAD=N keeps N other cores busy meanwhile (niced busy loops), as on a loaded machine.
set -euo pipefail
cd "$(dirname "$0")/.."

GAME=${1:-build/release/eurobudget}
REST_SECONDS=${REST_SECONDS:-10}
SETTLE_SECONDS=${SETTLE_SECONDS:-2}
LOAD=${LOAD:-0}

source bench/window_lib.sh
window_bench_setup window_travel_bench "$GAME" xdotool

for _ in $(seq "$LOAD"); do
  nice -n 19 sh -c 'while :; do :; done' &
  hogs+=($!)
done
echo "display $DISPLAY, game $GAME, load average $(cut -d' ' -f1-3 /proc/loadavg), $LOAD busy loops"

ticks=$(getconf CLK_TCK)
calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
now() { date +%s.%N; }
log=""
stats=""

# The line number of the first log line after line $2 holding $1, waiting up to $3 s.
wait_for() {
  local text=$1 after=$2 limit=${3:-30} n
  for _ in $(seq $((limit * 20))); do
    n=$(awk -v a="$after" -v t="$text" 'NR > a && index($0, t) { print NR; exit }' "$log" 2>/dev/null || true)
    if [ -n "$n" ]; then echo "$n"; return 0; fi
    sleep 0.05
  done
  echo "window_travel_bench: never logged: $text" >&2
  return 1
}
click_line() {  # clicks the "at X,Y" of log line $1
  local at
  at=$(sed -n "$1p" "$log" | grep -o 'at [0-9]*,[0-9]*' | head -1 | cut -c4-)
  xdotool mousemove --window "$window" "${at%,*}" "${at#*,}" sleep 0.2 mousedown 1 sleep 0.1 mouseup 1 sleep 0.1
}
main_tid() { echo "$game_pid"; }
thread_cpu() { awk '{ print $14 + $15 }' "/proc/$game_pid/task/$game_pid/stat"; }
process_cpu() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
wakeups() { awk '/ctxt_switches/ { s += $2 } END { print s }' "/proc/$game_pid/task/$game_pid/status"; }
frames_drawn() { wc -l <"$stats"; }
rss_mb() { awk "/^$1:/"' { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status"; }

# Leaves the game alone for REST_SECONDS and reports what it did meanwhile.
rest() {
  local name=$1 c0 p0 w0 f0 t0 c1 p1 w1 f1 t1 secs
  sleep "$SETTLE_SECONDS"
  c0=$(thread_cpu); p0=$(process_cpu); w0=$(wakeups); f0=$(frames_drawn); t0=$(now)
  sleep "$REST_SECONDS"
  c1=$(thread_cpu); p1=$(process_cpu); w1=$(wakeups); f1=$(frames_drawn); t1=$(now)
  secs=$(calc "$t1 - $t0")
  printf '%-34s %6.1f frames/s %6.1f wake-ups/s  CPU %5.2f %% (main thread %5.2f %%)  VmRSS %s MB\n' \
    "rest, $name:" "$(calc "($f1 - $f0) / $secs")" "$(calc "($w1 - $w0) / $secs")" \
    "$(calc "($p1 - $p0) / $ticks / $secs * 100")" "$(calc "($c1 - $c0) / $ticks / $secs * 100")" \
    "$(rss_mb VmRSS)"
}

start_game() {
  log="$work/$1.log"
  stats="$work/$1.frames"
  : >"$stats"
  shift
  EB_FRAME_STATS="$stats" "$GAME" --seed 1 --data-dir "$work/data-$RANDOM" --log-file "$log" "$@" \
    >/dev/null 2>&1 &
  game_pid=$!
  wait_for "First frame drawn" 0 30 >/dev/null
  window=$(xdotool search --sync --onlyvisible --name '^eurobudget$' | head -1)
}
stop_game() {
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=""
}

# --- the game: menu, game room, travel, payment screen --------------------------------------
start_game game
at=$(wait_for "Shown NewGameButton at" 0)
rest "main menu"
click_line "$at"
at=$(wait_for "Shown PlayButton at" "$at")
click_line "$at"
at=$(wait_for "Popup New Month Right at" "$at" 60)
rest "game room, popup waiting"
click_line "$at"
at=$(wait_for " Left at" "$at" 30)
click_line "$at"
begin=$(wait_for "Camera travel begins in frame" "$at" 30)
end=$(wait_for "Camera travel ends in frame" "$begin" 30)
first=$(sed -n "${begin}p" "$log" | grep -o 'frame [0-9]*' | cut -c7-)
last=$(sed -n "${end}p" "$log" | grep -o 'frame [0-9]*' | cut -c7-)
wait_for "Payment open cost" "$end" 30 >/dev/null
rest "payment screen waiting"
peak=$(rss_mb VmHWM)
stop_game
awk -v a="$first" -v b="$last" '$2 >= a && $2 <= b { print $4, $6 }' "$stats" >"$work/travel"
n=$(wc -l <"$work/travel")
if [ "$n" -lt 2 ]; then
  echo "window_travel_bench: the travel drew $n frames" >&2
  exit 1
fi
span=$(awk 'NR == 1 { a = $2 } { b = $2 } END { print b - a }' "$work/travel")
median=$(cut -d' ' -f1 "$work/travel" | sort -n | sed -n "$(( (n + 1) / 2 ))p")
worst=$(cut -d' ' -f1 "$work/travel" | sort -n | tail -1)
over=$(awk '$1 >= 8 { c++ } END { print c + 0 }' "$work/travel")
printf 'camera travel: %d frames in %.2f s = %.1f frames/s; CPU per frame median %.2f ms, worst %.2f ms, %d frames >= 8 ms (goals: 60/s, < 8 ms)\n' \
  "$n" "$span" "$(calc "($n - 1) / $span")" "$median" "$worst" "$over"
printf 'memory, game run: peak VmHWM %s MB (goal < 46 MB)\n' "$peak"

# --- the gallery ---------------------------------------------------------------------------
start_game gallery --scene Gallery
rest "gallery"
printf 'memory, gallery: peak VmHWM %s MB\n' "$(rss_mb VmHWM)"
stop_game
