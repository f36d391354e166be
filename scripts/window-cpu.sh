#!/usr/bin/env bash
# Processor share of the game in a real window without a GPU: Xvfb's GLX is
# Mesa's llvmpipe, as on a machine with no graphics driver. Measures the idle
# home screen and a level in play (level 1-1's shots found by the autoplay
# player, played in the window at 60 frames per second), each as processor
# seconds per wall second of the game's process over a fixed window, after a
# warm-up.
#
#   ./scripts/window-cpu.sh DISPLAY_NUMBER [executable] [reference executable]
#
# A reference executable (an earlier build) is measured the same way in the
# same run. The shares are read from the kernel's accounting of the process
# (/proc/PID/stat), so they do not depend on how busy the machine is as long
# as the game gets the processor it asks for; on a loaded machine run it
# pinned (taskset) and take the median of a few runs.
set -euo pipefail
cd "$(dirname "$0")/.."
display="${1:?display number, for example 33}"
game="${2:-build/zimblebombs}"
reference="${3:-}"
warmup="${ZB_WARMUP_SECONDS:-4}"
window="${ZB_MEASURE_SECONDS:-8}"

for tool in Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "window-cpu.sh needs $tool (Debian: xvfb, x11-utils)" >&2; exit 2; }
done
Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
data="$(mktemp -d)"
# The server is waited for, so that a run right after this one finds the
# display number free rather than a server on its way out.
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$data"' EXIT
for _ in $(seq 50); do
  DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

ticks="$(getconf CLK_TCK)"
# Processor seconds (user + system) of process $1 so far.
cpu_seconds() { awk -v t="$ticks" '{ print ($14 + $15) / t }' "/proc/$1/stat"; }

# share READY EXECUTABLE ARGS...: the process's processor share over the
# window, which starts once its output holds READY (empty: at once) and the
# warm-up has passed.
share() {
  local ready="$1" exe="$2"; shift 2
  rm -rf "$data/run"; mkdir -p "$data/run"
  DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$exe" --verbose --data-dir "$data/run" "$@" >"$data/out" 2>&1 &
  local pid=$!
  if [[ -n "$ready" ]]; then
    for _ in $(seq 600); do
      grep -q "$ready" "$data/out" && break
      sleep 0.1
    done
  fi
  sleep "$warmup"
  local before start after end
  before="$(cpu_seconds "$pid" 2>/dev/null || true)"
  start="$(date +%s.%N)"
  sleep "$window"
  after="$(cpu_seconds "$pid" 2>/dev/null || true)"
  end="$(date +%s.%N)"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [[ -z "$before" || -z "$after" ]]; then
    echo "the game exited before the measurement ended; its last lines:" >&2
    tail -5 "$data/out" >&2
    printf 'no figure'
    return
  fi
  sed -n 's/.*the GL driver draws on the processor (\(.*\)); drawing.*/(GL driver \1: the software renderer)/p' "$data/out" | head -1 >&2
  awk -v a="$after" -v b="$before" -v s="$start" -v e="$end" 'BEGIN { printf "%.1f %%", 100 * (a - b) / (e - s) }'
}

measure() {
  local exe="$1"
  local home level
  home="$(share "" "$exe")"
  # The search runs first, headless; the window then shows the found shots
  # played at the game's speed.
  level="$(share "^autoplay 1-1" "$exe" --autoplay --level 1-1)"
  echo "| $exe | idle home screen: $home | level 1-1 in play: $level |"
}

echo "| executable | home (goal ≤ 10 %) | level (goal ≤ 20 %) |"
echo "|---|---|---|"
measure "$game"
if [[ -n "$reference" ]]; then measure "$reference"; fi
