#!/usr/bin/env bash
# The committed regression demo replays to its committed state lines and
# frame hashes: a change of behaviour anywhere in the game shows here. When a
# change is meant to alter the game, regenerate it with
# scripts/make-regression-demo and say why in the commit message.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
demos=$source/tests/demos
fail() {
  echo "FAIL: $*"
  echo "If the change was meant, regenerate with scripts/make-regression-demo and give the reason in the commit."
  exit 1
}
[ -f "$demos/regression.demo" ] || { echo "no regression demo committed yet"; exit 0; }

# The committed hashes were drawn on one thread; the replays draw the heavy
# passes in bands on four threads and on two, and must give the same frames.
# Where the processor has AVX2 those replays draw with it; the one on one
# thread ("1-sse2") keeps the baseline drawers, which must agree with them.
# The sanitised build replays on four only: its replay is the suite's slowest.
threads="4 2 1-sse2"
grep -q 'fsanitize' "$build/CMakeCache.txt" 2>/dev/null && threads=4
for run in $threads; do
  n=${run%%-*}
  simd=
  [ "$run" = "$n" ] || simd=${run#*-}
  MEZRIN_SIMD=$simd "$game" --render-threads "$n" --headless --playdemo "$demos/regression.demo" --log-every 25 \
    --log-state "$work/replay.jsonl" --stats "$work/visits-$run.jsonl" 2>"$work/err.txt"
  rc=$?
  [ $rc -eq 0 ] || fail "the replay on $n render threads${simd:+ ($simd)} exited $rc: $(grep -v 'data file' "$work/err.txt" | head -3)"
  if ! cmp -s "$demos/regression.jsonl" "$work/replay.jsonl"; then
    echo "on $n render threads${simd:+ ($simd)}:"
    line=$(cmp "$demos/regression.jsonl" "$work/replay.jsonl" 2>&1 | grep -o 'line [0-9]*' | cut -d' ' -f2)
    [ -n "$line" ] || line=$(($(wc -l <"$work/replay.jsonl") + 1))
    expected=$(sed -n "${line}p" "$demos/regression.jsonl")
    actual=$(sed -n "${line}p" "$work/replay.jsonl")
    echo "first difference at $(echo "$expected" | grep -o '"pass":[0-9]*'):"
    # The fields that differ, one a line: key, committed value, replayed value.
    diff <(echo "$expected" | tr -d '{}' | tr ',' '\n') <(echo "$actual" | tr -d '{}' | tr ',' '\n') | grep '^[<>]' |
      head -20
    fail "the regression demo no longer replays as committed"
  fi
  echo "on $n render threads${simd:+ ($simd)} the replay's frames are the committed ones"
done
mv "$work/visits-4.jsonl" "$work/visits.jsonl"
# The demo's visitor steps into level 1 the autopilot is playing, goes on to
# level 2 by its key and leaves it to the autopilot, which builds the gate,
# flies into it and ends the visit at the intro: one visit. Its wall times
# are the replay's own; their shape is checked, the rest is the demo's.
[ "$(wc -l <"$work/visits.jsonl")" -eq 1 ] || fail "the demo's visit is not one statistics line: $(cat "$work/visits.jsonl")"
visit=$(cat "$work/visits.jsonl")
time='"20[0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9][+-][0-9][0-9]:[0-5][0-9]"'
[[ $visit =~ ^\{\"start\":$time,\"end\":$time,(.*)\}$ ]] || fail "the visit's times are not local times with a zone: $visit"
[ "${BASH_REMATCH[1]}" = '"scenes":[1,2],"machines":["switch1"],"pieces":4,"hits":1,"rocket":false,"gate":true,"autopilot":true,"level1Ms":11990,"level2Ms":30470,"ended":"intro"' ] ||
  fail "the demo's visit is not the one recorded: $visit"
echo "regression demo replays as committed ($(wc -l <"$work/replay.jsonl") state lines), its visit as recorded"
