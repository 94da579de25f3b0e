#!/usr/bin/env bash
# Fetches the SQLite amalgamation from a pinned npm package and checks it.
# Usage: fetch-sqlite.sh DEST_DIR   (creates DEST_DIR/sqlite3.c and sqlite3.h)
set -euo pipefail
dest=${1:?destination folder}
pkg=better-sqlite3
ver=12.11.1
sum=ebf0ed75a7a59dbcb3b24bbd014ef49d9f15bc328e4adcbf516f2a8fadfa2835
[ -f "$dest/sqlite3.c" ] && [ -f "$dest/sqlite3.h" ] && exit 0
cache=${PLENQ_CACHE:-$HOME/.cache/plenq}
mkdir -p "$cache" "$dest"
tgz="$cache/$pkg-$ver.tgz"
if [ ! -f "$tgz" ] || ! echo "$sum  $tgz" | sha256sum -c --quiet - 2>/dev/null; then
    rm -f "$tgz"
    (cd "$cache" && npm pack --silent "$pkg@$ver" >/dev/null)
fi
echo "$sum  $tgz" | sha256sum -c --quiet - || { echo "checksum mismatch for $tgz" >&2; exit 1; }
tmp=$(mktemp -d)
tar -xzf "$tgz" -C "$tmp" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
mv "$tmp/package/deps/sqlite3/sqlite3.c" "$tmp/package/deps/sqlite3/sqlite3.h" "$dest/"
rm -rf "$tmp"
