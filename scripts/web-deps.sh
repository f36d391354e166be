#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, SDL2_image with zlib and
# libpng, SDL2_ttf with FreeType, SDL2_mixer with Ogg and Vorbis, Box2D and
# the nlohmann-json headers) for WebAssembly with Debian's emscripten, from
# Debian's source packages at the versions the desktop build links, static
# and without threads. Results are cached: a second run with the same
# versions, compiler and script only prints the prefix.
#
#   scripts/web-deps.sh            builds (when needed) and prints the prefix
#
# ZB_WEB_DEPS_CACHE names the cache folder (default ~/.cache/zimblebombs/web-deps).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
cache=${ZB_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zimblebombs/web-deps}

# The source package of each library, read off the desktop's -dev package so
# both builds use the same release.
libraries=(
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "box2d libbox2d-dev"
  "zlib zlib1g-dev"
  "libpng1.6 libpng-dev"
  "freetype libfreetype-dev"
  "libogg libogg-dev"
  "libvorbis libvorbis-dev"
  "nlohmann-json3 nlohmann-json3-dev"
)

log() { echo "web-deps: $*" >&2; }

installed_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || true
}

emscripten_version=$(emcc --version 2>/dev/null | head -n1 | sed 's/.*) //; s/ .*//')
if [ -z "$emscripten_version" ]; then
  log "error: emcc not found (Debian package emscripten)"
  exit 1
fi

declare -A version
key_text="emscripten $(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || echo "$emscripten_version")"
for entry in "${libraries[@]}"; do
  read -r source dev <<<"$entry"
  v=$(installed_version "$dev")
  if [ -z "$v" ]; then
    log "error: $dev is not installed; its version pins $source (run scripts/install-deps.sh)"
    exit 1
  fi
  version[$source]=$v
  key_text+=" $source=$v"
done
key_text+=" script=$(sha256sum "$0" | cut -c1-16)"
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix=$cache/$key/prefix
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/$key/work
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
log "building into $prefix ($key_text)"

# emcc's JavaScript optimizer needs Debian's acorn, which a node from another
# vendor does not look for.
acorn=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn$' || true)
if [ -n "$acorn" ]; then
  export NODE_PATH="$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}"
fi

# Configure checks run small programs under node: without experimental fetch
# (newer node breaks this emscripten's wasm loading with it), and without the
# toolchain's default thread flag, which newer node refuses.
emulator="-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$emulator"
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)

fetch_source() { # source-package -> prints the unpacked folder
  local source=$1 v=${version[$1]}
  local upstream=${v#*:}
  upstream=${upstream%-*}
  (
    cd "$work/src"
    if ! apt-get source -qq --only-source "$source=$v" >/dev/null 2>"$work/src/$source.log"; then
      # A security update may have replaced the desktop's release on the
      # mirror; the newest release of the same upstream version is taken then.
      log "warning: $source $v is not on the mirror; taking its current source release"
      apt-get source -qq --only-source "$source" >/dev/null 2>>"$work/src/$source.log" || {
        cat "$work/src/$source.log" >&2
        log "error: apt-get source $source failed (is a deb-src entry configured? scripts/install-deps.sh --web adds one)"
        exit 1
      }
    fi
  ) || exit 1
  find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "*-${upstream%%+*}*" | head -n1
}

cmake_build() { # name source-folder options...
  local name=$1 src=$2
  shift 2
  local start=$SECONDS
  emcmake cmake -S "$src" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.configure.log" 2>&1 || {
    tail -n 40 "$work/$name.configure.log" >&2
    log "error: configuring $name failed"
    exit 1
  }
  cmake --build "$work/build-$name" -j "$jobs" >"$work/$name.build.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.build.log" 2>&1 || {
    tail -n 40 "$work/$name.build.log" >&2
    log "error: building $name failed"
    exit 1
  }
  log "$name: $((SECONDS - start)) s"
}

total_start=$SECONDS
zlib_opts=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")

src=$(fetch_source zlib)
start=$SECONDS
(cd "$src" && emconfigure ./configure --static --prefix="$prefix" >"$work/zlib.configure.log" 2>&1 &&
  emmake make -j "$jobs" install >"$work/zlib.build.log" 2>&1) || {
  tail -n 40 "$work"/zlib.*.log >&2
  log "error: building zlib failed"
  exit 1
}
log "zlib: $((SECONDS - start)) s"

cmake_build libpng "$(fetch_source libpng1.6)" "${zlib_opts[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
  -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
cmake_build freetype "$(fetch_source freetype)" "${zlib_opts[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build ogg "$(fetch_source libogg)" -DBUILD_TESTING=OFF -DINSTALL_DOCS=OFF
cmake_build vorbis "$(fetch_source libvorbis)" -DOgg_DIR="$prefix/lib/cmake/Ogg"
cmake_build json "$(fetch_source nlohmann-json3)" -DJSON_BuildTests=OFF
cmake_build box2d "$(fetch_source box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
cmake_build sdl2 "$(fetch_source libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF -DSDL_TEST=OFF
sdl_opts=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
cmake_build sdl2-image "$(fetch_source libsdl2-image)" "${sdl_opts[@]}" "${zlib_opts[@]}" \
  -DPNG_LIBRARY="$prefix/lib/libpng.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
cmake_build sdl2-ttf "$(fetch_source libsdl2-ttf)" "${sdl_opts[@]}" -Dfreetype_DIR="$prefix/lib/cmake/freetype" \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
cmake_build sdl2-mixer "$(fetch_source libsdl2-mixer)" "${sdl_opts[@]}" -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_WAVE=ON \
  -DOgg_DIR="$prefix/lib/cmake/Ogg" -DVorbis_DIR="$prefix/lib/cmake/Vorbis"

log "all libraries: $((SECONDS - total_start)) s"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
