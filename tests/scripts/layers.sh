#!/usr/bin/env bash
# Every include between libraries is one the table of layers allows, and a
# copy of the tree with an include the table forbids is refused by file and
# line (a check that passes everything would pass the tree too).
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
"$source/scripts/check-layers" -q "$source" || exit 1

mkdir -p "$work/scripts" "$work/tools"
cp -r "$source/src" "$work/src"
cp -r "$source/tools/mezrin-data" "$work/tools/mezrin-data"
cp "$source/scripts/check-layers" "$work/scripts/"
status=0
refuse() {  # refuse FILE INCLUDE: the copy with that include is refused, naming FILE:2
  local file=$1 header=$2 said
  cp "$source/$file" "$work/$file"
  sed -i "1a #include \"$header\"" "$work/$file"
  if said=$("$work/scripts/check-layers" -q "$work"); then
    echo "not refused: $file including $header"
    status=1
  elif ! grep -qF "$file:2: " <<<"$said"; then
    echo "refused without naming $file:2:"
    echo "$said"
    status=1
  fi
  cp "$source/$file" "$work/$file"
}
refuse src/scenes/intro/intro.cpp shell/main_loop.h
refuse src/scenes/level1/level1.cpp scenes/level2/level2_state.h
refuse src/core/random.cpp gfxlib/blit.h
refuse tools/mezrin-data/main.cpp shell/main_loop.h
[ $status -eq 0 ] && echo "forbidden includes are refused by file and line"
exit $status
