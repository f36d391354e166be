#!/usr/bin/env bash
# Bounded fuzzing of the readers of outside input: scripts/fuzz.sh [SECONDS]
# (default 60). The save-file reader and the level file reader's two paths
# (its JSON record and its pictures) get five sixths of SECONDS each; the
# server clock's text reader, the promotion feed's reader, the input tape
# reader and the readers of the data folder's setting files a quarter of it
# (at least 10 s) each: about 3.5 x SECONDS in all. Builds the targets with
# clang in build-fuzz, seeds each corpus and exits non-zero when a fuzzer
# finds a crash. Each fuzzer's output goes to a file beside its corpus; only
# its figures, and a crash report, are printed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$here/build-fuzz"
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZB_BUILD_FUZZ=ON -DZB_BUILD_TESTS=OFF -DZB_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_save_reader fuzz_level_record fuzz_level_picture fuzz_date_server_text \
  fuzz_promo_feed fuzz_tape_reader fuzz_setting_files -j "$jobs" >/dev/null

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
feeds=$(seed promo_feed)
cp "$here/assets/promo/CrossPromotionGames.json" "$feeds/shipped.json"
cp "$here/server/promo/CrossPromotionGames.json" "$feeds/server.json"
dates=$(seed server_date)
printf '12-24-2026 23:59:58' >"$dates/plain"
printf '02-29-2028 00:00:00' >"$dates/leap"
printf '12-24-2026 23:59:58\n' >"$dates/line-break"
tapes=$(seed tape_reader)
printf 'input-tape 1\nmeta game zimblebombs\nmeta level 1-1\nmeta seed 7\nframes 120\n12 down 412.5 240\n13 move 409.25 236.5\n40 up 380 210\n95 key 27\n96 keyup 27\n97 text 68c3a9\nend\n' \
  >"$tapes/example.tape"
settings=$(seed setting_files)
printf '{"fullscreen": true}\n' >"$settings/display.json"
printf '{"lastShotTrail": false}\n' >"$settings/last_shot.json"

status=0
# fuzz TARGET CORPUS WHAT SECONDS MAX_LEN
# The readers log every input they refuse, millions of lines: the whole
# output is kept in build-fuzz/logs, and only the final figures (and, when
# the fuzzer fails, its report from the first error line on) are shown.
mkdir -p "$build/logs"
fuzz() {
  local log="$build/logs/$2.log"
  echo "fuzzing $3 for $4s"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/$1" "$build/corpus/$2" \
    -max_total_time="$4" -max_len="$5" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$build/artifacts/$2/" -print_final_stats=1 >"$log" 2>&1; then
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done [0-9]+ runs)' "$log" | sed 's/^/  /' || true
  else
    status=1
    echo "  $1 failed; its report (the whole output is in $log):"
    sed -n '/ERROR: \|==[0-9]*==ERROR\|deadly signal\|runtime error\|Test unit written\|^SUMMARY/,$p' "$log" | head -n 150 || true
  fi
}
big=$(( seconds * 5 / 6 ))
small=$(( seconds / 4 > 10 ? seconds / 4 : 10 ))
fuzz fuzz_save_reader save_reader "the save-file reader" "$big" 65536
fuzz fuzz_level_record level_record "the level file reader's records" "$big" 65536
fuzz fuzz_level_picture level_picture "the level file reader's pictures" "$big" 65536
fuzz fuzz_date_server_text server_date "the server clock's text reader" "$small" 64
fuzz fuzz_promo_feed promo_feed "the promotion feed's reader" "$small" 16384
fuzz fuzz_tape_reader tape_reader "the input tape reader" "$small" 65536
fuzz fuzz_setting_files setting_files "the data folder's setting-file readers" "$small" 4096
exit "$status"
