#!/usr/bin/env bash
# docs/settings.md carries the settings table and docs/mezrin.6 the manual
# page exactly as the game generates them from its one settings table.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
status=0
expected=$("$game" --help=markdown)
actual=$(sed -n '/^<!-- generated table -->$/,/^<!-- end of table -->$/p' "$source/docs/settings.md" | sed '1d;$d')
if [ "$expected" != "$actual" ]; then
  echo "docs/settings.md is out of date; regenerate it with: build/mezrin --help=markdown"
  diff <(echo "$expected") <(echo "$actual")
  status=1
fi
if ! diff <("$game" --help=man) "$source/docs/mezrin.6"; then
  echo "docs/mezrin.6 is out of date; regenerate it with: build/mezrin --help=man > docs/mezrin.6"
  status=1
fi
# Every whole-number setting shows its range in --help.
help=$("$game" --help)
for range in "(20 to 500; default 100)" "(1 to 8; default 1)"; do
  grep -qF -- "$range" <<<"$help" || { echo "--help does not show the range $range"; status=1; }
done
[ $status -eq 0 ] && echo "settings table and manual page are current"
exit $status
