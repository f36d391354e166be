#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game: in a window when a
# display exists, otherwise the headless demo (which writes screenshots).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" build -DZB_BUILD_TESTS=OFF -DZB_BUILD_BENCH=OFF
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$here/build/zimblebombs" "$@"
else
  exec "$here/build/zimblebombs" --demo "$@"
fi
