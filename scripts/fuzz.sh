#!/usr/bin/env bash
# Bounded fuzzing of the save-file reader: scripts/fuzz.sh [SECONDS] (default 60),
# then of the server clock's text reader for a quarter of that (at least 10 s).
# Builds the fuzz targets with clang in build-fuzz, seeds the corpora with the
# reference save files and a few dates, and exits non-zero when a fuzzer finds a crash.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$here/build-fuzz"
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZB_BUILD_FUZZ=ON -DZB_BUILD_TESTS=OFF -DZB_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_save_reader fuzz_date_server_text -j "$jobs"

corpus="$build/corpus/save_reader"
artifacts="$build/artifacts/save_reader"
mkdir -p "$corpus" "$artifacts"
testdata="$here/../shared/testdata/savefile"
if compgen -G "$testdata/*.dat" >/dev/null; then
  cp "$testdata"/*.dat "$corpus/"
fi

echo "fuzzing the save-file reader for ${seconds}s"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz_save_reader" "$corpus" \
  -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$artifacts/" -print_final_stats=1

date_seconds=$(( seconds / 4 > 10 ? seconds / 4 : 10 ))
corpus="$build/corpus/server_date"
artifacts="$build/artifacts/server_date"
mkdir -p "$corpus" "$artifacts"
printf '12-24-2026 23:59:58' >"$corpus/plain"
printf '02-29-2028 00:00:00' >"$corpus/leap"
printf '12-24-2026 23:59:58\n' >"$corpus/line-break"
echo "fuzzing the server clock's text reader for ${date_seconds}s"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/fuzz_date_server_text" "$corpus" \
  -max_total_time="$date_seconds" -max_len=64 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$artifacts/" -print_final_stats=1
