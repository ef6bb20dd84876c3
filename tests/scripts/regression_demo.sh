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

"$game" --headless --playdemo "$demos/regression.demo" --log-every 25 --log-state "$work/replay.jsonl" \
  2>"$work/err.txt"
rc=$?
[ $rc -eq 0 ] || fail "the replay exited $rc: $(grep -v 'data file' "$work/err.txt" | head -3)"
if ! cmp -s "$demos/regression.jsonl" "$work/replay.jsonl"; then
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
echo "regression demo replays as committed ($(wc -l <"$work/replay.jsonl") state lines)"
