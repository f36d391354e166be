#!/usr/bin/env bash
# The engine's include root holds the engine and nothing of the game: a file
# compiled as the engine compiles finds "engine/..." headers, and an include
# of a game header that exists under src/ does not compile.
#   engine_include_root_test.sh SRC_DIR CXX [ENGINE_FLAGS...]
set -euo pipefail
src=$1 cxx=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

game_header=level/GameController.h
[ -f "$src/$game_header" ] || { echo "FAIL: $src/$game_header is gone; plant another game header"; exit 1; }

cat >"$work/Clean.cpp" <<'CPP'
#include "engine/core/Log.h"
#include "engine/graphics/Texture.h"
CPP
if ! output=$("$cxx" -std=c++20 -fsyntax-only "$@" "$work/Clean.cpp" 2>&1); then
  echo "FAIL: an engine file does not compile against the engine's include root:"
  echo "$output"
  exit 1
fi

printf '#include "engine/core/Log.h"\n#include "%s"\n' "$game_header" >"$work/Planted.cpp"
if output=$("$cxx" -std=c++20 -fsyntax-only "$@" "$work/Planted.cpp" 2>&1); then
  echo "FAIL: an engine file including $game_header compiled"
  exit 1
fi
if ! grep -q "$game_header" <<<"$output" || ! grep -qi "no such file" <<<"$output"; then
  echo "FAIL: the planted include failed for another reason:"
  echo "$output"
  exit 1
fi
echo "the engine's include root leaves out $game_header"
