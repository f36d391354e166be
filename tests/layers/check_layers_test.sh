#!/usr/bin/env bash
# The layering check on a small tree of its own: it passes on includes that
# point down (and on a listed upward one), and fails, naming file, line and
# both layers, on each planted upward include, on a listed include that is
# gone, and on a folder outside the layer order.
#   check_layers_test.sh CHECK_SCRIPT
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One header a folder, each including the one below it, a few reaching
# further down, and one listed upward include (bombs -> level).
clean=$work/fixture
mkdir -p "$clean"/src/{engine/core,support,services,state,bombs,level/daily,frontend,scenes}
printf '#pragma once\n#include <vector>\n#include "engine/core/Other.h"\n' >"$clean/src/engine/core/Log.h"
printf '#pragma once\n' >"$clean/src/engine/core/Other.h"
printf '#include "engine/core/Log.h"\n#include "Other.h"\n' >"$clean/src/engine/core/Log.cpp"
printf '#pragma once\n#include "engine/core/Log.h"\n' >"$clean/src/support/Timer.h"
printf '#pragma once\n#include "support/Timer.h"\n' >"$clean/src/services/DataFile.h"
printf '#pragma once\n#include "services/DataFile.h"\n' >"$clean/src/state/Save.h"
printf '#pragma once\n#include "state/Save.h"\n#include "engine/core/Log.h"\n' >"$clean/src/bombs/Bomb.h"
printf '#include "bombs/Bomb.h"\n  #  include "level/Controller.h"\n' >"$clean/src/bombs/Bomb.cpp"
printf '#pragma once\n#include "bombs/Bomb.h"\n#include "daily/Date.h"\n' >"$clean/src/level/Controller.h"
printf '#pragma once\n#include "../../state/Save.h"\n' >"$clean/src/level/daily/Date.h"
printf '#pragma once\n#include "level/Controller.h"\n' >"$clean/src/frontend/Home.h"
printf '#pragma once\n#include "frontend/Home.h"\n#include "support/Timer.h"\n' >"$clean/src/scenes/Scenes.h"
printf '#include "scenes/Scenes.h"\n#include "BuildInfo.h"\n' >"$clean/src/main.cpp"
cat >"$clean/allowed.txt" <<'EOF'
# A listed upward include, being removed.
bombs/Bomb.cpp -> level/Controller.h   # the bomb reaches its controller
EOF

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME EXPECTED_STATUS MUTATION [EXPECTED_TEXT...]: copies the clean
# tree, applies MUTATION in it, runs the check and compares.
run() {
  local name=$1 expected=$2 mutation=$3
  shift 3
  local tree=$work/case-$name
  rm -rf "$tree"
  cp -a "$clean" "$tree"
  (cd "$tree" && eval "$mutation")
  local output status=0
  output=$(bash "$check" --allowed "$tree/allowed.txt" "$tree/src" 2>&1) || status=$?
  if [ "$status" != "$expected" ]; then
    fail "$name: exit status $status, expected $expected; output:"$'\n'"$output"
    return
  fi
  local text
  for text in "$@"; do
    grep -qF -- "$text" <<<"$output" || fail "$name: output lacks \"$text\"; output:"$'\n'"$output"
  done
}

#   name                    status  mutation                                                       what the output names
run clean                   0       ':'                                                            'none points up but the 1 still allowed'
run bombs-to-level          1       'echo "#include \"level/Controller.h\"" >>src/bombs/Bomb.h' \
                                    'src/bombs/Bomb.h:4: bombs includes "level/Controller.h" from level, a layer above it'
run support-to-state        1       'echo "#include \"state/Save.h\"" >>src/support/Timer.h' \
                                    'src/support/Timer.h:3: support includes "state/Save.h" from state'
run engine-to-game          1       'echo "#include \"scenes/Scenes.h\"" >>src/engine/core/Log.cpp' \
                                    'src/engine/core/Log.cpp:3: the engine includes "scenes/Scenes.h" from scenes'
run engine-to-support       1       'sed -i "2a #include <support/Timer.h>" src/engine/core/Log.h' \
                                    'src/engine/core/Log.h:3: the engine includes "support/Timer.h" from support'
run relative-upward         1       'echo "#include \"../frontend/Home.h\"" >>src/level/Controller.h' \
                                    'src/level/Controller.h:4: level includes "../frontend/Home.h" from frontend'
run main-is-scenes          0       'echo "#include \"level/Controller.h\"" >>src/main.cpp'
run dotted-path-upward      1       'echo "#include \"support/../state/Save.h\"" >>src/support/Timer.h' \
                                    'src/support/Timer.h:3: support includes "support/../state/Save.h" from state'
run empty-list              1       'echo "# nothing allowed" >allowed.txt' \
                                    'src/bombs/Bomb.cpp:2: bombs includes "level/Controller.h" from level'
run listed-include-gone     1       'sed -i "/level\/Controller.h/d" src/bombs/Bomb.cpp' \
                                    'allowed.txt:2: bombs/Bomb.cpp -> level/Controller.h is no longer an upward include'
run listed-file-only        1       'echo "#include \"level/daily/Date.h\"" >>src/bombs/Bomb.cpp' \
                                    'src/bombs/Bomb.cpp:3: bombs includes "level/daily/Date.h" from level'
run folder-outside-order    1       'mkdir src/extras && touch src/extras/Thing.h' \
                                    'src/extras/: not in the layer order'
run malformed-list          1       'echo "bombs/Bomb.cpp level/Controller.h" >>allowed.txt' \
                                    'allowed.txt:3: not "FILE -> HEADER"'

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
