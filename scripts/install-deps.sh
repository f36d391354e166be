#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need.
# Idempotent: it asks apt only for what is missing and updates the package
# lists only when something has to be installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libcurl4-openssl-dev nlohmann-json3-dev
  libcpp-httplib-dev libssl-dev libsqlite3-dev
  libpq-dev postgresql nginx-light wrk
  systemd
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  clang libclang-rt-dev
  desktop-file-utils appstream dpkg-dev file man-db
)

# --web: also the browser build and its tests (scripts/web-build.sh,
# tests/web): Debian's emscripten, the source packages of the libraries it
# builds (a deb-src entry for the same registry), Debian's chromium, and
# fonttools (the web build cuts its packed fonts down).
need_update=0
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten node-acorn ninja-build dpkg-dev chromium fonts-dejavu-core fonttools)
  src_entry=/etc/apt/sources.list.d/zimblebombs-deb-src.sources
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Adding a deb-src entry for the configured Debian registry ($src_entry)"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      entry=$(sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources)
    else
      entry=$(sed -n 's/^deb /deb-src /p' /etc/apt/sources.list)
      src_entry=/etc/apt/sources.list.d/zimblebombs-deb-src.list
    fi
    if [ "$(id -u)" -eq 0 ]; then
      printf '%s\n' "$entry" >"$src_entry"
    else
      printf '%s\n' "$entry" | sudo tee "$src_entry" >/dev/null
    fi
    need_update=1
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && [ "$need_update" -eq 0 ]; then
  exit 0
fi

[ ${#missing[@]} -gt 0 ] && echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "error: packages missing (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
