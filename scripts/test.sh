#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${ZB_DEPS_INSTALLED:-}" ] || bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" build -DZB_BUILD_TESTS=ON -DZB_BUILD_BENCH=ON
ctest --test-dir "$here/build" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
