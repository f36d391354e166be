#!/usr/bin/env bash
# Bounded fuzzing of the readers of outside input: scripts/fuzz.sh [SECONDS]
# (default 60). The save-file reader and the level file reader's two paths
# (its JSON record and its pictures) get SECONDS each, the server clock's text
# reader a quarter of that (at least 10 s). Builds the targets with clang in
# build-fuzz, seeds each corpus and exits non-zero when a fuzzer finds a crash.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$here/build-fuzz"
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZB_BUILD_FUZZ=ON -DZB_BUILD_TESTS=OFF -DZB_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_save_reader fuzz_level_record fuzz_level_picture fuzz_date_server_text \
  -j "$jobs"

# Seeds: the reference save files, a few level records and pictures (the
# built game's own levels when a build exists, and pictures made on the
# spot), and a few server dates.
seed() { mkdir -p "$build/corpus/$1" "$build/artifacts/$1"; echo "$build/corpus/$1"; }
saves=$(seed save_reader)
testdata="$here/../shared/testdata/savefile"
if compgen -G "$testdata/*.dat" >/dev/null; then
  cp "$testdata"/*.dat "$saves/"
fi
records=$(seed level_record)
printf '%s' '{"ground": "Levels/Level-1-1.png", "position": [2.0, -1.58], "levelBombs": ["Bomb", "GhostBomb"], "decorations": [{"image": "art/deco_flower.png", "position": [-0.5, -2.4], "scale": 1.0, "solid": false}]}' \
  >"$records/example.json"
pictures=$(seed level_picture)
if compgen -G "$here/build/assets/Levels/*.json" >/dev/null; then
  cp "$here"/build/assets/Levels/Level-1-[1-3].json "$records/" 2>/dev/null || true
  cp "$here"/build/assets/Levels/Level-1-[1-3].png "$pictures/" 2>/dev/null || true
fi
if command -v convert >/dev/null; then
  convert -size 12x7 xc:'rgba(120,80,40,0.5)' "PNG32:$pictures/small.png"
  convert -size 9x5 gradient:red-blue -quality 80 "$pictures/small.jpg"
  convert -size 6x6 gradient:white-black -interlace JPEG "$pictures/progressive.jpg"
fi
dates=$(seed server_date)
printf '12-24-2026 23:59:58' >"$dates/plain"
printf '02-29-2028 00:00:00' >"$dates/leap"
printf '12-24-2026 23:59:58\n' >"$dates/line-break"

status=0
# fuzz TARGET CORPUS WHAT SECONDS MAX_LEN
fuzz() {
  echo "fuzzing $3 for $4s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/$1" "$build/corpus/$2" \
    -max_total_time="$4" -max_len="$5" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$build/artifacts/$2/" -print_final_stats=1 || status=1
}
fuzz fuzz_save_reader save_reader "the save-file reader" "$seconds" 65536
fuzz fuzz_level_record level_record "the level file reader's records" "$seconds" 65536
fuzz fuzz_level_picture level_picture "the level file reader's pictures" "$seconds" 65536
fuzz fuzz_date_server_text server_date "the server clock's text reader" $(( seconds / 4 > 10 ? seconds / 4 : 10 )) 64
exit "$status"
