#!/usr/bin/env bash
# Checks that every include under src/ points down the layer order, lowest
# first:
#   engine < support < services < state < bombs < level < frontend < scenes
# (src/main.cpp sits with scenes). A folder may include its own folder and
# those below it; the engine includes nothing of the game.
#
#   scripts/check-layers.sh [--allowed FILE] [SRC_DIR]
#
# SRC_DIR defaults to the repository's src/, FILE to
# scripts/check-layers-allowed.txt: the upward includes still allowed while
# they are being removed. Fails, naming file, line and the two layers, on an
# upward include that the list does not hold, on a listed one that is gone
# (so the list cannot go stale), and on a folder the order does not name.
# Includes are read by path from SRC_DIR ("level/GameController.h"), and
# relative ones ("../level/GameController.h") by where they lead.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
allowed=$here/scripts/check-layers-allowed.txt
src=
while [ $# -gt 0 ]; do
  case $1 in
    --allowed) allowed=$2; shift 2 ;;
    -h|--help) sed -n '2,16s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "check-layers: unknown option $1" >&2; exit 2 ;;
    *) src=$1; shift ;;
  esac
done
if [ -z "$src" ]; then
  src=$here/src
  shown=src
else
  shown=${src%/}
fi
[ -d "$src" ] || { echo "check-layers: no folder $src" >&2; exit 2; }
[ -f "$allowed" ] || { echo "check-layers: no list of allowed includes $allowed" >&2; exit 2; }

cd "$src"
find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) \
  | sed 's|^\./||' | LC_ALL=C sort \
  | awk -v shown="$shown" -v allowedFile="$allowed" '
BEGIN {
    order = "engine support services state bombs level frontend scenes"
    layers = split(order, name, " ")
    for (i = 1; i <= layers; i++) rank[name[i]] = i
    orderText = order; gsub(/ /, " < ", orderText)
    failed = 0

    # The allowed list: "FILE -> HEADER" a line, paths as in SRC_DIR and as
    # the include writes them; "#" starts a comment.
    lineNo = 0
    while ((getline entry < allowedFile) > 0) {
        lineNo++
        sub(/#.*/, "", entry)
        sub(/^[ \t]+/, "", entry)
        sub(/[ \t\r]+$/, "", entry)
        if (entry == "") continue
        n = split(entry, field, /[ \t]+/)
        if (n != 3 || field[2] != "->") {
            printf "%s:%d: not \"FILE -> HEADER\": %s\n", allowedFile, lineNo, entry
            failed = 1
            continue
        }
        key = field[1] " -> " field[3]
        allowedLine[key] = lineNo
        allowedOrder[++allowedCount] = key
    }
    close(allowedFile)
}

# The layer a path under SRC_DIR belongs to ("" when the order names no such folder).
function layerOf(path,    top) {
    if (path == "main.cpp") return "scenes"
    if (index(path, "/") == 0) return ""
    top = substr(path, 1, index(path, "/") - 1)
    return (top in rank) ? top : ""
}

# A relative include made into a path from SRC_DIR; "" when it leaves SRC_DIR.
function resolve(dir, inc,    parts, n, i, out, depth, result) {
    n = split(dir "/" inc, parts, "/")
    depth = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") {
            if (depth == 0) return ""
            depth--
        } else {
            out[++depth] = parts[i]
        }
    }
    result = ""
    for (i = 1; i <= depth; i++) result = result (i > 1 ? "/" : "") out[i]
    return result
}

{
    file = $0
    files++
    from = layerOf(file)
    if (from == "") {
        top = (index(file, "/") > 0) ? substr(file, 1, index(file, "/") - 1) "/" : file
        if (!(top in reportedFolder)) {
            reportedFolder[top] = 1
            printf "%s/%s: not in the layer order (%s); place it there or in a folder that is\n", shown, top, orderText
            failed = 1
        }
        next
    }
    dir = (index(file, "/") > 0) ? file : ""
    sub(/\/[^\/]*$/, "", dir)
    lineNo = 0
    while ((getline text < file) > 0) {
        lineNo++
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
        quoted = (text ~ /^[ \t]*#[ \t]*include[ \t]*"/)
        inc = text
        sub(/^[ \t]*#[ \t]*include[ \t]*["<]/, "", inc)
        sub(/[">].*$/, "", inc)
        includes++
        to = ""
        if (quoted && inc ~ /^\.\.?\//) {
            to = layerOf(resolve(dir, inc))  # from the including file
        } else if (inc ~ /\/\.\.?\//) {
            to = layerOf(resolve("", inc))  # from SRC_DIR, "level/../bombs/Bomb.h"
        } else if (index(inc, "/") > 0) {
            to = layerOf(inc)
        }
        if (to == "" || rank[to] <= rank[from]) continue
        key = file " -> " inc
        if (key in allowedLine) {
            allowedSeen[key] = 1
            continue
        }
        if (from == "engine") {
            printf "%s/%s:%d: the engine includes \"%s\" from %s: the engine includes nothing of the game\n", shown, file, lineNo, inc, to
        } else {
            printf "%s/%s:%d: %s includes \"%s\" from %s, a layer above it (%s)\n", shown, file, lineNo, from, inc, to, orderText
        }
        failed = 1
    }
    close(file)
}

END {
    for (i = 1; i <= allowedCount; i++) {
        key = allowedOrder[i]
        if (!(key in allowedSeen)) {
            printf "%s:%d: %s is no longer an upward include: remove it from the list\n", allowedFile, allowedLine[key], key
            failed = 1
        }
    }
    if (failed) exit 1
    printf "layers: %d files, %d includes, none points up", files, includes
    if (allowedCount > 0) printf " but the %d still allowed", allowedCount
    printf "\n"
}'
