#!/usr/bin/env bash
# Makes the README's animated picture from a recorded replay: plays the tape
# headless, takes frames between two moments, and joins them into a small
# looping GIF with one palette for the whole clip (FFmpeg).
#   tools/readmeclip/make-clip.sh GAME TAPE FROM_S TO_S OUT.gif [FPS] [WIDTH]
# For example, from the build tree:
#   build/zimblebombs --autoplay --level 9-1 --headless --record tools/readmeclip/win.tape
#   tools/readmeclip/make-clip.sh build/zimblebombs tools/readmeclip/win.tape 3.5 11.5 docs/play.gif
set -euo pipefail
game=$1 tape=$2 from=$3 to=$4 out=$5 fps=${6:-12} width=${7:-480}
command -v ffmpeg >/dev/null || { echo "needs ffmpeg (Debian: ffmpeg)"; exit 1; }
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT

args=()
count=$(awk -v a="$from" -v b="$to" -v f="$fps" 'BEGIN { print int((b - a) * f) }')
for ((i = 0; i < count; i++)); do
  at=$(awk -v a="$from" -v f="$fps" -v i="$i" 'BEGIN { printf "%.4f", a + i / f }')
  args+=(--screenshot "$(printf '%s/frame-%04d.png' "$frames" "$i")" --at "$at")
done
"$game" --replay "$tape" --headless "${args[@]}" >/dev/null
ffmpeg -loglevel error -y -framerate "$fps" -i "$frames/frame-%04d.png" \
  -vf "scale=${width}:-1:flags=lanczos,split[a][b];[a]palettegen=max_colors=128:stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=4:diff_mode=rectangle" \
  -loop 0 "$out"
echo "wrote $out: $(du -k "$out" | cut -f1) KiB, $count frames"
