#!/usr/bin/env bash
# cmake --install puts the game, its pack, the data tool, the manual page and
# the desktop entry in their FHS places, and the installed game plays from a
# folder that holds no build, finding its pack with no --data.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install: $(tail -3 "$work/install.log")"
for f in bin/mezrin bin/mezrin-data bin/mezrin-osc share/man/man6/mezrin.6 share/applications/mezrin.desktop \
  share/mezrin/data/coltab.dat share/mezrin/data/text.tga \
  lib/systemd/system/mezrin@.service lib/systemd/user/mezrin.service; do
  [ -f "$prefix/$f" ] || fail "the installation lacks $f"
done
grep -q '^Exec=mezrin$' "$prefix/share/applications/mezrin.desktop" || fail "the desktop entry does not start mezrin"
grep -q '^\.TH MEZRIN 6 ' "$prefix/share/man/man6/mezrin.6" || fail "the manual page is not a section-6 page"

mkdir "$work/elsewhere"
cd "$work/elsewhere" || fail "no folder to run in"
"$prefix/bin/mezrin" --headless --autoplay --frames 300 --log-state states.jsonl 2>err.txt ||
  fail "the installed game ended with $?: $(cat err.txt)"
[ ! -s err.txt ] || fail "the installed game said: $(cat err.txt)"
[ "$(wc -l <states.jsonl)" -eq 300 ] || fail "the installed game did not play its 300 passes"
# The user's own choice still wins over the installed pack.
"$prefix/bin/mezrin" --headless --frames 5 --data "$work/nothing" 2>err.txt
[ $? -eq 66 ] && grep -q "$work/nothing does not exist" err.txt || fail "--data did not win over the installed pack"
"$prefix/bin/mezrin-data" check "$prefix/share/mezrin/data" >check.txt 2>&1 || fail "the installed pack fails its check"
echo "the installed game plays from its installed pack"
