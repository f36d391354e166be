#!/usr/bin/env bash
# Makes, proves and rates the daily levels of DAYS days in a row from FIRST
# on two cores, as the maker's server and a player's machine would, and
# prints each day's figures and the seconds it took (the benchmark of the
# daily level; docs/DIFFICULTY.md holds a run's table).
#   scripts/daily-levels.sh [DAYS (30)] [FIRST (2027-01-01)] [BUILD_DIR (build)]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
days=${1:-30}
first=${2:-2027-01-01}
build=${3:-$here/build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Two processors (ZB_CORES picks others).
cores=${ZB_CORES:-0,1}
start=$(date +%s.%N)
taskset -c "$cores" "$build/zimblebombs" --daily-level "$first" --days "$days" --copies 2 --headless \
  --assets "$build/assets" --csv "$out/days.csv"
end=$(date +%s.%N)
echo
column -s, -t < "$out/days.csv"
awk -F, -v total="$(awk "BEGIN { print $end - $start }")" 'NR > 1 {
    n++; s += $11; if ($11 > worst) worst = $11; c += $8; v += $9; d[$10]++
    if (min_c == "" || $8 < min_c) min_c = $8; if ($8 > max_c) max_c = $8
    if (min_v == "" || $9 < min_v) min_v = $9; if ($9 > max_v) max_v = $9
  } END {
    printf "\n%d days on cores %s: %.1f s in all, %.1f s a day on average, %.1f s the slowest\n", n, "'"$cores"'", total, s / n, worst
    printf "casual win rate %.0f %% to %.0f %% (mean %.0f %%), novice %.0f %% to %.0f %% (mean %.0f %%)\n", min_c * 100, max_c * 100, c / n * 100, min_v * 100, max_v * 100, v / n * 100
    printf "difficulty:"; for (k = 1; k <= 5; k++) printf " %d: %d days", k, d[k] + 0; printf "\n"
  }' "$out/days.csv"
