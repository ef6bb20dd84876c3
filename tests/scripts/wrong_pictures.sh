#!/usr/bin/env bash
# Readable files of the wrong size or kind: every picture of the pack made
# 1 x 1, half its size, a little larger, or of the other pixel kind, and an
# all-zero colour table. Each scene plays on with them (under the sanitisers
# too, where a read past a picture stops the run), and each wrong file is named
# once on standard error with what is wrong.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
[ -d "$build/data" ] || fail "no generated pack in $build/data"

# Rewrites every TGA below DIR as a blank picture of the new size and kind.
reshape() {
  python3 - "$1" "$2" <<'PY'
import os, struct, sys
root, how = sys.argv[1], sys.argv[2]
for folder, _, names in os.walk(root):
    for name in names:
        if not name.endswith(".tga"):
            continue
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            header = f.read(18)
        kind, w, h = header[2], *struct.unpack("<HH", header[12:16])
        grey = kind == 3
        if how == "tiny":
            w = h = 1
        elif how == "half":
            w, h = max(1, w // 2), max(1, h // 2)
        elif how == "larger":
            w, h = w + 3, h + 2
        elif how == "swapped":
            grey = not grey
        depth = 8 if grey else 24
        out = bytes(2) + bytes([3 if grey else 2]) + bytes(9) + struct.pack("<HHBB", w, h, depth, 0)
        with open(path, "wb") as f:
            f.write(out + b"\x50" * (w * h * depth // 8))
PY
}

for how in tiny half larger swapped; do
  pack=$work/$how
  cp -r "$build/data" "$pack"
  reshape "$pack" "$how" || fail "$how: could not write the pictures"
  [ "$how" = tiny ] && head -c 65536 /dev/zero >"$pack/coltab.dat"
  for scene in 0 1 2; do
    "$game" --headless --seed 5 --frames 300 --autoplay --start-scene "$scene" --data "$pack" \
      >/dev/null 2>"$work/err.txt" || fail "$how, scene $scene: exit code $? ($(tail -3 "$work/err.txt"))"
    dup=$(sort "$work/err.txt" | uniq -d)
    [ -z "$dup" ] || fail "$how: told more than once: $dup"
  done
  expect() { grep -qF "mezrin: data file $pack/$1: $2" "$work/err.txt" || fail "$how: $1 not named ($2): $(cat "$work/err.txt")"; }
  case $how in
    tiny)
      expect coltab.dat "all zero"
      expect intro/intro.tga "1 x 1, must be 800 x 600"
      expect text.tga "1 x 1, must be at least 1 x 75"
      expect level1/panac_walk.tga "1 x 1, must be 36 x 360 (8 frames of 36 x 45)"
      expect level2/background.tga "1 x 1, must be 2048 wide with at least 1915 rows"
      ;;
    half)
      expect level1/static.tga "1024 x 768, must be 2048 x 1536"
      expect level2/backgrounda.tga "400 x 300, must be 800 x 600"
      ;;
    larger)
      expect intro/mask.tga "803 x 602, must be 800 x 600"
      expect level2/background.tga "2051 x 1922, must be 2048 wide"
      # an alpha must match its picture, which is larger too: nothing to say
      ! grep -q "rock1a.tga" "$work/err.txt" || fail "larger: a matching rock alpha was named"
      ;;
    swapped)
      expect intro/mask.tga "a colour TGA (type 2), the game reads only 8-bit grey"
      expect level1/walkmask.tga "a grey TGA (type 3), the game draws only 24-bit colour"
      expect level2/rock3a.tga "a colour TGA (type 2)"
      ;;
  esac
done

# An alpha of another size than its picture is named by the alpha's file.
pack=$work/alpha
cp -r "$build/data" "$pack"
mkdir "$pack/one" && mv "$pack/level2/rock3a.tga" "$pack/one/" && reshape "$pack/one" half
mv "$pack/one/rock3a.tga" "$pack/level2/"
"$game" --headless --frames 5 --data "$pack" >/dev/null 2>"$work/err.txt" || fail "alpha: exit code $?"
grep -q "^mezrin: data file $pack/level2/rock3a.tga: 27 x 31, must be the size of level2/rock3.tga (55 x 62)" \
  "$work/err.txt" || fail "the rock's alpha was not named: $(cat "$work/err.txt")"
echo "wrong pictures named and survived"
