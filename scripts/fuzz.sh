#!/usr/bin/env bash
# Bounded fuzzing of the save-file reader: scripts/fuzz.sh [SECONDS] (default 60).
# Builds the fuzz target with clang in build-fuzz, seeds the corpus with the
# reference save files and exits non-zero when the fuzzer finds a crash.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$here/build-fuzz"
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZB_BUILD_FUZZ=ON -DZB_BUILD_TESTS=OFF -DZB_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_save_reader -j "$jobs"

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
