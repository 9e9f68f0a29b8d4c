#!/usr/bin/env bash
# The page's files are compressed once: a second embedding of the same files takes every one from
# the cache and writes the same table; a changed file alone is compressed again.
#
#     embed_cache_test.sh <quorvel_embed_assets> <dist folder>
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$2" "$work/dist"
count=$(find "$work/dist" -type f | wc -l)

expect() {
  local line
  line=$("$tool" "$work/dist" "$work/$1.cpp" table "$work/cache")
  [ "$line" = "embed_assets: $count files, $2 compressed now, $3 from the cache" ] ||
    { echo "FAIL: $1: $line"; exit 1; }
}
expect first "$count" 0
expect again 0 "$count"
cmp -s "$work/first.cpp" "$work/again.cpp" || { echo "FAIL: the table changed"; exit 1; }
echo "/* changed */" >>"$work/dist/index.html"
expect changed 1 "$((count - 1))"
echo ok
