#!/usr/bin/env bash
# Demos: a recorded headless run replays to the same state lines and frame
# hashes; a demo of another pack or format is refused with one line and exit
# 64; a cut or damaged one plays exactly up to its last whole pass, says so and
# exits 65; --timedemo reports each scene's frame times.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"

cat >"$work/input.txt" <<'SCRIPT'
450 key down Space
452 key up Space
500 key down Right
640 key up Right
700 key down 2
701 key up 2
720 key down Left
800 key up Left
820 joy 10000 50000
860 joy none
900 key down 0
901 key up 0
SCRIPT
"$game" --headless --seed 11 --frames 1000 --input "$work/input.txt" --record "$work/run.demo" \
  --log-state "$work/run.jsonl" 2>/dev/null || fail "the recorded run exited $?"
head -1 "$work/run.demo" | grep -qx "mezrin demo 1" || fail "no demo header: $(head -1 "$work/run.demo")"
grep -qx "seed 11" "$work/run.demo" || fail "the header does not name the seed"
tail -1 "$work/run.demo" | grep -qx "end 1000" || fail "the demo does not end with its pass count"
grep -q '"frame":"[0-9a-f]\{16\}"' "$work/run.jsonl" || fail "the state lines carry no frame hash"
[ "$(grep -o '"scene":[0-9]' "$work/run.jsonl" | uniq | tr -d '\n')" = '"scene":0"scene":1"scene":2"scene":0' ] ||
  fail "the recorded run did not go through intro, level 1, level 2 and back"

# The replay takes seed, rate and control from the demo, whatever the command line says.
"$game" --headless --seed 99 --rate 50 --playdemo "$work/run.demo" --log-state "$work/replay.jsonl" 2>/dev/null ||
  fail "the replay exited $?"
cmp "$work/run.jsonl" "$work/replay.jsonl" || fail "the replay's state lines or frames differ from the run's"

# --hash-every and --log-every thin the log without changing what is logged.
"$game" --headless --playdemo "$work/run.demo" --log-every 10 --hash-every 20 --log-state "$work/thin.jsonl" \
  2>/dev/null || fail "thinned replay"
[ "$(wc -l <"$work/thin.jsonl")" -eq 101 ] || fail "--log-every 10 (and the last pass) gave $(wc -l <"$work/thin.jsonl") lines"
[ "$(grep -c '"frame"' "$work/thin.jsonl")" -eq 50 ] || fail "--hash-every 20 hashed the wrong passes"
sed -n '21p' "$work/run.jsonl" | cmp - <(sed -n '3p' "$work/thin.jsonl") || fail "pass 20 differs in the thin log"

"$game" --timedemo "$work/run.demo" >"$work/timedemo.txt" 2>/dev/null || fail "timedemo exited $?"
grep -q "^timedemo: 1000 passes in .* passes per second$" "$work/timedemo.txt" || fail "$(cat "$work/timedemo.txt")"
grep -Eq "^timedemo: unit, a memcpy of a written 800 x 600 frame: [0-9.]+ ms$" "$work/timedemo.txt" ||
  fail "no unit: $(cat "$work/timedemo.txt")"
for scene in "intro" "level 1" "level 2"; do
  grep -Eq "^timedemo: $scene +[0-9]+ passes, mean [0-9.]+ ms, 99th percentile [0-9.]+ ms, worst [0-9.]+ ms; [0-9.]+ x / [0-9.]+ x / [0-9.]+ x the frame copy$" "$work/timedemo.txt" ||
    fail "no frame times for $scene: $(cat "$work/timedemo.txt")"
done

# Damaged demos, one per row: how the file is made, the exit code, the passes
# played (refused: none), and what the one line says.
body_line() { grep -n '^[0-9]' "$work/run.demo" | sed -n "${1}p" | cut -d: -f1; }
cases=(
  "sed 's/^pack .*/pack 0123456789abcdef/'|64|0|recorded with another data pack"
  "sed '1s/.*/mezrin demo 9/'|64|0|format version 9; this game plays version 1"
  "cat $work/input.txt #|64|0|not a mezrin demo"
  "head -c 60|64|0|header is cut short"
  "sed '/^rate /d'|64|0|no 'rate' line"
  "head -c -30|65|860|cut short in line 22; playback ended after pass 859"
  "sed '\$d'|65|901|no end line: the recording stopped early; playback ended after pass 900"
  "sed '$(body_line 6)s/.*/719 key sideways Left/'|65|640|playback ended after pass 639"
  "sed '$(body_line 9)s/.*/!@ garbage/'|65|720|playback ended after pass 719"
  "sed '$(body_line 10)s/.*/300 key down Up/'|65|800|pass 300 after pass 800"
)
for row in "${cases[@]}"; do
  IFS='|' read -r make code passes says <<<"$row"
  eval "$make" <"$work/run.demo" >"$work/bad.demo"
  "$game" --headless --playdemo "$work/bad.demo" --log-state "$work/bad.jsonl" >/dev/null 2>"$work/all.txt"
  rc=$?
  grep -v "data file" "$work/all.txt" >"$work/err.txt"  # a pack still being built warns of its missing files
  [ $rc -eq "$code" ] || fail "[$make]: exit $rc, expected $code: $(cat "$work/err.txt")"
  [ "$(grep -c . "$work/err.txt")" -eq 1 ] || fail "[$make]: expected one line: $(cat "$work/err.txt")"
  grep -qF "$says" "$work/err.txt" || fail "[$make]: '$(cat "$work/err.txt")' does not say '$says'"
  if [ "$passes" -gt 0 ]; then
    [ "$(wc -l <"$work/bad.jsonl")" -eq "$passes" ] || fail "[$make]: played $(wc -l <"$work/bad.jsonl") passes"
    head -n "$passes" "$work/run.jsonl" | cmp - "$work/bad.jsonl" || fail "[$make]: the passes it played differ"
  fi
done
"$game" --headless --playdemo "$work/missing.demo" >/dev/null 2>&1
[ $? -eq 64 ] || fail "a missing demo must be refused with 64"
"$game" --headless --playdemo "$work/run.demo" --input "$work/input.txt" >/dev/null 2>&1
[ $? -eq 64 ] || fail "--playdemo with --input must be refused with 64"
echo "demo files passed"
