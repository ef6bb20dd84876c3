#!/usr/bin/env bash
# The game never stops for bad data: with a pack whose files are cut short,
# filled with noise or missing, it traces what it could not read and runs on.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
[ -d "$build/data" ] || fail "no generated pack in $build/data"

run() {
  "$game" --headless --seed 9 --frames 700 --trace --data "$1" --input "$work/keys.txt" \
    --screenshot "699:$work/last.png" >"$work/out.txt" 2>&1 || fail "$2: exit code $? ($(tail -3 "$work/out.txt"))"
}
printf '500 key down Space\n501 key up Space\n600 key down 2\n650 key down 0\n' >"$work/keys.txt"

# Every file cut to a third of its length.
cp -r "$build/data" "$work/cut"
find "$work/cut" -type f | while read -r f; do truncate -s $(($(stat -c %s "$f") / 3)) "$f"; done
run "$work/cut" "files cut short"
grep -q "FILEREAD ERROR" "$work/out.txt" || fail "cut images were not traced"

# Every file empty.
cp -r "$build/data" "$work/zero"
find "$work/zero" -type f -exec truncate -s 0 {} +
run "$work/zero" "empty files"
grep -q "FILEREAD ERROR" "$work/out.txt" || fail "empty images were not traced"
grep -q "error load sample" "$work/out.txt" || fail "empty sounds were not traced"

# Every file's body replaced by noise, headers kept (sizes that lie).
cp -r "$build/data" "$work/noise"
find "$work/noise" -type f | while read -r f; do
  size=$(stat -c %s "$f")
  [ "$size" -gt 64 ] && head -c $((size - 18)) /dev/urandom | dd of="$f" bs=64K seek=18 oflag=seek_bytes conv=notrunc status=none
done
run "$work/noise" "files full of noise"

# Nothing at all: nothing to show, so the game does not start but says why in
# one line, naming the folder and how to build a pack, and exits 66 for a
# supervisor to flag.
mkdir "$work/empty"
for pack in "$work/empty" "$work/no-such-folder"; do
  "$game" --headless --frames 50 --data "$pack" >/dev/null 2>"$work/err.txt"
  rc=$?
  [ $rc -eq 66 ] || fail "$pack: exit code $rc, expected 66"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "$pack: expected one line on stderr: $(cat "$work/err.txt")"
  grep -q "^mezrin: no data pack: the folder $pack .*mezrin-data build $pack" "$work/err.txt" ||
    fail "$pack: $(cat "$work/err.txt")"
done
# A pack with a file gone names that file once, by its path.
rm "$work/noise/intro/mask.tga"
"$game" --headless --frames 50 --data "$work/noise" >/dev/null 2>"$work/err.txt" || fail "one file missing: exit $?"
[ "$(grep -c "data file missing: $work/noise/intro/mask.tga" "$work/err.txt")" -eq 1 ] ||
  fail "the missing file was not named once: $(cat "$work/err.txt")"
echo "broken packs handled"
