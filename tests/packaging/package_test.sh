#!/usr/bin/env bash
# Builds the Debian package and checks what it holds and depends on.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name 'zimblebombs_*.deb' -print -quit)
[ -n "$deb" ] || { echo "no package was written"; exit 1; }

contents=$(dpkg-deb -c "$deb")
id=org.example.zimblebombs
for f in ./usr/bin/zimblebombs ./usr/share/zimblebombs/assets/Levels/Level-1-1.json \
         ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
         ./usr/share/man/man6/zimblebombs.6 ./usr/share/icons/hicolor/256x256/apps/$id.png; do
  grep -q " $f\$" <<<"$contents" || { echo "package lacks $f"; exit 1; }
done

# Every shared library the executable links must come from a package the
# game depends on.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q fonts-dejavu-core <<<"$depends" || { echo "Depends lacks the fonts: $depends"; exit 1; }
needed=$(objdump -p "$build/zimblebombs" | awk '/NEEDED/ {print $2}')
[ -n "$needed" ] || { echo "cannot read the executable's libraries"; exit 1; }
for soname in $needed; do
  # (awk reads to the end: an early exit would fail the pipe under pipefail)
  path=$(ldconfig -p | awk -v so="$soname" '$1 == so && !found {print $NF; found = 1}')
  [ -n "$path" ] || { echo "cannot find $soname"; exit 1; }
  owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | awk -F: 'NR == 1 {print $1}') || owner=""
  [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | awk -F: 'NR == 1 {print $1}') || owner=""
  [ -n "$owner" ] || { echo "no package owns $soname"; exit 1; }
  case ", $depends," in
    *", $owner "* | *", $owner,"*) ;;
    *) echo "Depends lacks $owner (for $soname): $depends"; exit 1 ;;
  esac
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || { echo "package is not in section games"; exit 1; }
echo "package $(basename "$deb") holds the game and depends on: $depends"
