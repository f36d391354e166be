#!/usr/bin/env bash
# Builds the browser version of the game into a folder of static files that
# any web server can serve: scripts/web-build.sh [SITE_DIR] (default
# build-web/site). It needs a desktop build's generated assets (made first
# in build/ when missing), the web libraries (scripts/web-deps.sh, cached)
# and Debian's emscripten.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
site=${1:-$here/build-web/site}
jobs=$(nproc 2>/dev/null || echo 2)
web=$here/build-web

[ -n "${ZB_DEPS_INSTALLED:-}" ] || bash "$here/scripts/install-deps.sh" --web

# The asset root: the desktop build's generators are host programs.
if ! compgen -G "$here/build/assets/video/trailer*.mp4" >/dev/null; then
  bash "$here/scripts/build.sh" build
fi
prefix=$(bash "$here/scripts/web-deps.sh")

acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn$' || true)
if [ -n "$acorn" ]; then
  export NODE_PATH="$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}"
fi

# The packed assets: the desktop's, with each trailer (one per language)
# replaced by its still (the browser build has no video decoder) and a note
# of its length.
assets=$web/assets
rm -rf "$assets"
mkdir -p "$web"
cp -a "$here/build/assets" "$assets"
for trailer in "$assets"/video/trailer*.mp4; do
  [ -f "$trailer" ] || continue
  stem=${trailer%.mp4}
  seconds=$(ffprobe -v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 "$trailer")
  ffmpeg -nostdin -loglevel error -y -ss "$(awk -v s="$seconds" 'BEGIN { printf "%.2f", s / 2 }')" -i "$trailer" \
    -frames:v 1 "$stem.png"
  printf '%s\n' "$seconds" >"$stem.seconds"
  rm -f "$trailer"
done
# The generators' review sheets are for people, not for the game.
rm -f "$assets"/art/contact_*.png "$assets/art/preview_levels.png"
# The fonts cut down to the scripts the game's texts and its players' names
# are likely to use (Latin, Greek, Cyrillic, punctuation, common symbols),
# their hinting and kerning kept: 0.4 MB less to download, gzip.
for font in "$assets"/fonts/*.ttf; do
  [ -f "$font" ] || continue
  pyftsubset "$font" --output-file="$font.subset" --layout-features='*' \
    --unicodes='U+0020-007E,U+00A0-024F,U+0300-036F,U+0370-03FF,U+0400-04FF,U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2100-215F,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2600-26FF,U+2700-27BF,U+FFFD' \
    2>/dev/null
  mv "$font.subset" "$font"
done
# Sounds as Ogg Vorbis, a tenth of the bytes (the game reads NAME.ogg where
# NAME.wav is missing).
for wav in "$assets"/audio/*.wav; do
  ffmpeg -nostdin -loglevel error -y -i "$wav" -c:a libvorbis -q:a 5 "${wav%.wav}.ogg"
  rm -f "$wav"
done

emcmake cmake -S "$here" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DZB_WEB_ASSETS="$assets" >/dev/null
cmake --build "$web" -j "$jobs"
if [ "$site" != "$web/site" ]; then
  mkdir -p "$site"
  cp "$web/site/"* "$site/"
fi
echo "web build: $site (serve it with any static web server, e.g. python3 -m http.server -d $site)"
