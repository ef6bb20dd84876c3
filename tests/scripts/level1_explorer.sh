#!/usr/bin/env bash
# Random visitors in level 1, each handing over to the autopilot, for a
# bounded 45 s on one core (tests/scenes/level1/level1_explorer.cpp): every
# hand-over must end in the rocket. A hand-over that does not is named with
# the input script that leads there. One tried hand-over's script is also
# replayed by the game itself, which must end with the man where the
# explorer saw him, so the scripts it writes are true. Long: normal build only.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
explorer=$build/tests/scenes/level1/level1_explorer
[ -x "$explorer" ] || fail "no $explorer (configure with -DMEZRIN_TESTS=ON)"

"$explorer" --data "$build/data" --seed 1 --rate 100 --seconds 45 --out "$work" --sample "$work/sample.txt" | tee "$work/out.txt"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  for f in "$work"/stuck-*.txt; do [ -f "$f" ] && { echo "--- $f"; head -3 "$f"; }; done
  fail "the explorer found a state the autopilot does not finish from (exit $status)"
fi

# The sample: the game replays it and the man ends where the explorer said.
frames=$(sed -n 2p "$work/sample.txt" | grep -o 'frames [0-9]*' | cut -d' ' -f2)
want=$(sed -n 3p "$work/sample.txt" | sed 's/.*world (\(.*\), \(.*\))$/\1 \2/')
"$game" --headless --start-scene 1 --seed 1 --rate 100 --input "$work/sample.txt" --frames "$frames" \
  --hash-every 0 --log-every 1 --log-state "$work/replay.jsonl" 2>"$work/err" || fail "replay exit $?: $(tail -3 "$work/err")"
got=$(tail -1 "$work/replay.jsonl" | grep -o '"manWorldX":[^,]*,"manWorldY":[^,]*' | sed 's/"manWorld[XY]"://g; s/,/ /')
[ "$(echo $want)" = "$(echo $got)" ] || fail "the sample script replays to ($got), the explorer saw ($want)"
echo "the sample script replays to ($got), as the explorer saw"
echo "level 1 explorer passed"
