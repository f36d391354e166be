#!/usr/bin/env bash
# Installs the game into a temporary prefix, checks that everything a Linux
# desktop looks for is where it is expected and valid, and runs the installed
# game headless far from its build tree.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.example.zimblebombs
expect=(
  bin/zimblebombs
  share/zimblebombs/assets/config/settings.json
  share/zimblebombs/assets/fonts/DejaVuSans.ttf
  share/zimblebombs/assets/Levels/Level-1-1.json
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/man/man6/zimblebombs.6
)
for size in 16 32 48 64 128 256; do expect+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${expect[@]}"; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
if find "$prefix/share/zimblebombs" -name 'contact_*.png' | grep -q .; then
  echo "developer contact sheets were installed"; exit 1
fi

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
man -l "$prefix/share/man/man6/zimblebombs.6" >/dev/null 2>&1 || { echo "manual page does not render"; exit 1; }

# Run from somewhere else, with a data folder of its own: the game must find
# its assets under the prefix.
cd "$prefix"
version=$("$prefix/bin/zimblebombs" --version)
[[ $version == "zimblebombs "[0-9]*" (commit "*")" ]] || { echo "unexpected --version: $version"; exit 1; }
"$prefix/bin/zimblebombs" --headless --level 1-1 --frames 30 --data-dir "$prefix/data" \
  --screenshot "$prefix/frame.png" 2>"$prefix/stderr.txt"
[ -s "$prefix/frame.png" ] || { echo "installed game wrote no frame"; cat "$prefix/stderr.txt"; exit 1; }
if grep -q '^error:' "$prefix/stderr.txt"; then
  echo "installed game reported errors:"; cat "$prefix/stderr.txt"; exit 1
fi
echo "installed into a temporary prefix and ran headless"
