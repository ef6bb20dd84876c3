#!/usr/bin/env bash
# One damaged file at a time: for every file of the data pack, the game plays
# the scene that uses it with that file missing, cut to half its length, or
# replaced by zeros of the same size. It must neither crash nor trip the
# sanitisers, end as usual, and name the file on standard error.
#
# Every file with one of the three damages in turn (a third of the 3 x 105
# runs) is the default, which keeps the sanitised run short; DAMAGED_PACK_ALL=1
# runs all three for every file, by hand:
#   DAMAGED_PACK_ALL=1 bash tests/scripts/damaged_pack_files.sh build-sanitized .
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
pack=$(cd "$build/data" 2>/dev/null && pwd) || fail "no generated pack in $build/data"
[ -x "$game" ] || fail "no game at $game"
frames=${DAMAGED_PACK_FRAMES:-150}

# The scene that uses a file: where its folder says, the shared ones in level 1.
scene_of() {
  case $1 in
    intro/* | sfx/intro/*) echo 0 ;;
    level2/* | sfx/l2/*) echo 2 ;;
    *) echo 1 ;;
  esac
}

# run_variant N FILE DAMAGE: one run; prints "N FILE DAMAGE EXIT named|silent|broken".
run_variant() {
  local n=$1 file=$2 damage=$3
  local dir=$work/pack-$n size
  mkdir -p "$dir"
  cp -rs "$pack"/. "$dir"/
  rm "$dir/$file"
  size=$(stat -c %s "$pack/$file")
  case $damage in
    half) head -c $((size / 2)) "$pack/$file" >"$dir/$file" ;;
    zeros) head -c "$size" /dev/zero >"$dir/$file" ;;
  esac
  "$game" --headless --autoplay --seed 5 --frames "$frames" --start-scene "$(scene_of "$file")" --data "$dir" \
    >/dev/null 2>"$work/err-$n.txt"
  local rc=$? verdict=silent
  grep -qF "$dir/$file" "$work/err-$n.txt" && verdict=named
  grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$work/err-$n.txt" && verdict=broken
  [ $verdict = broken ] || [ $rc -ne 0 ] && cp "$work/err-$n.txt" "$work/failed-$n.txt"
  echo "$n $file $damage $rc $verdict"
  rm -rf "$dir" "$work/err-$n.txt"
}
export -f run_variant scene_of
export work pack game frames

damages=(missing half zeros)
n=0
i=0
(cd "$pack" && find . -type f | sed 's|^\./||' | sort) >"$work/files.txt"
[ -s "$work/files.txt" ] || fail "the pack holds no files"
while read -r file; do
  for d in 0 1 2; do
    if [ "${DAMAGED_PACK_ALL:-0}" = 1 ] || [ $(((i + d) % 3)) -eq 0 ]; then
      echo "$n $file ${damages[$d]}"
      n=$((n + 1))
    fi
  done
  i=$((i + 1))
done <"$work/files.txt" >"$work/variants.txt"

jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
started=$(date +%s)
xargs -P "$jobs" -L 1 bash -c 'run_variant "$@"' _ <"$work/variants.txt" >"$work/results.txt"
echo "$(wc -l <"$work/results.txt") runs of $(wc -l <"$work/files.txt") files in $(($(date +%s) - started)) s"

status=0
while read -r n file damage rc verdict; do
  if [ "$rc" != 0 ] || [ "$verdict" = broken ]; then
    echo "$file $damage: exit $rc, $verdict"
    grep -m 20 -E "ERROR|runtime error|SUMMARY|#[0-9] |mezrin: " "$work/failed-$n.txt"
    status=1
  elif [ "$verdict" = silent ]; then
    echo "not named: $file $damage"
    status=1
  fi
done < <(sort -k2 "$work/results.txt")
[ $status -eq 0 ] || fail "a damaged file crashed the game or went unnamed"
echo "every damaged file named, no crash"
