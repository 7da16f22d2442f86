# Shared by the benchmarks that play the game in a real window (sourced, not run):
#   window_bench_setup NAME GAME [TOOL...]
# checks that the game is built and the tools are installed, makes the work folder $work, and
# starts a virtual X display of 1280x720 (DISPLAY is set). On exit the game ($game_pid), the
# busy loops ($hogs), the display and the work folder go (KEEP_WORK=1 keeps the folder).

work=""
xvfb_pid=""
game_pid=""
hogs=()

window_bench_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for h in "${hogs[@]}"; do kill "$h" 2>/dev/null || true; done
  if [ -n "$work" ]; then
    if [ -n "${KEEP_WORK:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
  fi
}

window_bench_setup() {
  local name=$1 game=$2 tool
  shift 2
  for tool in Xvfb "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$name: $tool is not installed (scripts/install-deps.sh)" >&2
      exit 1
    fi
  done
  if [ ! -x "$game" ]; then
    echo "$name: $game not found; build it first (cmake --preset release && cmake --build --preset release)" >&2
    exit 1
  fi
  work=$(mktemp -d)
  trap window_bench_cleanup EXIT
  # Xvfb picks a free display itself and writes its number once it accepts clients.
  local dfd
  exec {dfd}>"$work/display"
  Xvfb -displayfd "$dfd" -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  exec {dfd}>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  DISPLAY=":$(tr -d '\n' <"$work/display")"
  export DISPLAY
}
