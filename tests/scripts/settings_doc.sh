#!/usr/bin/env bash
# docs/settings.md carries the settings table exactly as the game generates it.
set -u
build=$1
src=$2
expected=$("$build/mezrin" --help=markdown)
actual=$(sed -n '/^<!-- generated table -->$/,/^<!-- end of table -->$/p' "$src/docs/settings.md" | sed '1d;$d')
if [ "$expected" != "$actual" ]; then
  echo "docs/settings.md is out of date; regenerate it with: build/mezrin --help=markdown"
  diff <(echo "$expected") <(echo "$actual")
  exit 1
fi
echo "settings table is current"
