#!/usr/bin/env bash
# The browser tests: builds the web version (scripts/web-build.sh), makes the
# desktop's references with the desktop build (its headless home screen, a
# winning tape of a level recorded from the autoplay player and the save file
# a replay of it leaves), then plays the page in Debian's headless chromium
# (tests/web/game.test.mjs, node's test runner, playwright-core).
#   tests/web/run.sh [LEVEL]      (default 1-1)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
level=${1:-1-1}

bash "$here/scripts/web-build.sh" "$here/build-web/site" >/dev/null
game=$here/build/zimblebombs

work=$(mktemp -d "${TMPDIR:-/tmp}/zb-web-tests.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$game" --headless --seconds 2 --data-dir "$work/home-data" --screenshot "$work/home.png" >/dev/null
"$game" --headless --autoplay --level "$level" --seed 1 --data-dir "$work/autoplay-data" --record "$work/level.tape" >/dev/null
"$game" --headless --replay "$work/level.tape" --data-dir "$work/replay-data" >/dev/null

cd "$here/tests/web"
npm ci --no-audit --no-fund --loglevel=error >/dev/null
ZB_WEB_SITE=$here/build-web/site ZB_WEB_DESKTOP_HOME=$work/home.png ZB_WEB_TAPE=$work/level.tape \
  ZB_WEB_DESKTOP_SAVE=$work/replay-data/datos.dat ZB_WEB_LEVEL=$level ZB_DESKTOP_GAME=$game \
  node --test --test-concurrency=1 game.test.mjs
