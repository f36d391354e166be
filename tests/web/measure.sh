#!/usr/bin/env bash
# Prints the browser build's figures (docs/PERFORMANCE.md): download size,
# first screen over 10 Mbit/s, frame rate and frame time in headless chromium
# against the desktop's headless build on the same level and tape.
#   tests/web/measure.sh [LEVEL]      (default 1-1; after tests/web/run.sh built the site)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
level=${1:-1-1}
game=$here/build/zimblebombs
work=$(mktemp -d "${TMPDIR:-/tmp}/zb-web-measure.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$game" --headless --autoplay --level "$level" --seed 1 --data-dir "$work/autoplay-data" --record "$work/level.tape" >/dev/null
cd "$here/tests/web"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund --loglevel=error >/dev/null
ZB_WEB_SITE=$here/build-web/site ZB_WEB_TAPE=$work/level.tape ZB_WEB_LEVEL=$level ZB_DESKTOP_GAME=$game \
  node measure.mjs
