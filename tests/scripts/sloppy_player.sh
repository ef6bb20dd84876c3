#!/usr/bin/env bash
# The sloppy player (--autoplay-style sloppy) finishes both levels: from
# level 1's start the rocket must take off within 60,000 passes, and level 2
# must end with every piece collected and the fly-in within ten minutes of
# game time. A run costs 10 to 40 s of CPU, so CI plays one seed at each of
# 60, 100 and 144 passes a second (seeds 1, 2, 3); SLOPPY_RUNS=all plays
# every seed at every rate. A short recorded stretch replays exactly from
# its demo, the sloppy player included. The keyboard player (--autoplay-style
# keys) plays level 2 once.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"

clock_of() { grep -m1 "\"scene\":$2" "$1" | grep -o '"clock":[0-9]*' | cut -d: -f2; }

run() {
  local rate=$1 seed=$2 log=$work/$1-$2.jsonl rc
  "$game" --headless --start-scene 1 --autoplay --autoplay-style sloppy --seed "$seed" --rate "$rate" \
    --frames $((60000 + 600 * rate)) --loops 1 --log-every 10 --hash-every 0 --log-state "$log" 2>"$work/$1-$2.err"
  rc=$?
  [ "$rc" -eq 0 ] || { echo "FAIL: rate $rate seed $seed: exit $rc: $(tail -3 "$work/$1-$2.err")"; return 1; }
  local start level2 intro
  start=$(clock_of "$log" 1)
  level2=$(clock_of "$log" 2)
  intro=$(clock_of "$log" 0)
  [ -n "$level2" ] || { echo "FAIL: rate $rate seed $seed: no rocket (last: $(tail -1 "$log" | cut -c1-300))"; return 1; }
  local passes=$(((level2 - start) * rate / 1000))
  [ "$passes" -le 60000 ] || { echo "FAIL: rate $rate seed $seed: level 2 only after $passes passes"; return 1; }
  [ -n "$intro" ] || { echo "FAIL: rate $rate seed $seed: level 2 did not end ($(tail -1 "$log" | cut -c1-300))"; return 1; }
  local final
  final=$(grep '"scene":2' "$log" | tail -n 1)
  for piece in 0 1 2 3; do
    grep -q "\"piece${piece}Collected\":1" <<<"$final" || { echo "FAIL: rate $rate seed $seed: piece $piece"; return 1; }
  done
  echo "rate $rate seed $seed: level 1 in $(((level2 - start) / 1000)) s ($passes passes), level 2 in" \
    "$(((intro - level2) / 1000)) s"
}

pairs="60:1 100:2 144:3"
[ "${SLOPPY_RUNS:-}" = all ] && pairs="60:1 60:2 60:3 100:1 100:2 100:3 144:1 144:2 144:3"
pids=()
for pair in $pairs; do
  run "${pair%:*}" "${pair#*:}" >"$work/out-$pair" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for pair in $pairs; do cat "$work/out-$pair"; done
[ "$status" -eq 0 ] || fail "the sloppy player did not finish"

# The keyboard player, who chooses his arrow keys every 150 ms: with seed 1
# at 60 passes a second he has all four pieces of level 2 after half a
# minute (29.5 s), well inside a minute.
log=$work/keys.jsonl
"$game" --headless --start-scene 2 --autoplay --autoplay-style keys --seed 1 --rate 60 --loops 1 --frames 7200 \
  --log-every 10 --hash-every 0 --log-state "$log" 2>/dev/null || fail "the keyboard player's run ended $?"
four=$(grep -m1 '"piece0Collected":1,.*"piece1Collected":1,.*"piece2Collected":1,.*"piece3Collected":1' "$log" |
  grep -o '"clock":[0-9]*' | cut -d: -f2)
[ -n "$four" ] || fail "the keyboard player did not collect the four pieces in two minutes"
took=$((four - $(head -1 "$log" | grep -o '"clock":[0-9]*' | cut -d: -f2)))
[ "$took" -le 60000 ] || fail "the keyboard player took $took ms for the four pieces"
tail -1 "$log" | grep -q '"scene":0' || fail "the keyboard player did not fly into the gate"
echo "keys, seed 1 at 60: the four pieces after $((took / 1000)) s"

# A recorded stretch of his play replays pass for pass: his hands are the
# demo's, not the machine's.
"$game" --headless --start-scene 1 --autoplay --autoplay-style sloppy --seed 5 --rate 100 --frames 1500 \
  --record "$work/sloppy.demo" --log-state "$work/recorded.jsonl" 2>/dev/null || fail "the recording ended $?"
grep -qx 'autoplay-style sloppy' "$work/sloppy.demo" || fail "the demo does not name the sloppy player"
"$game" --headless --playdemo "$work/sloppy.demo" --log-state "$work/replayed.jsonl" 2>/dev/null ||
  fail "the replay ended $?"
cmp -s "$work/recorded.jsonl" "$work/replayed.jsonl" || fail "the replay differs from the recording"
"$game" --headless --start-scene 1 --autoplay --seed 5 --rate 100 --frames 1500 --log-state "$work/steady.jsonl" \
  2>/dev/null || fail "the steady run ended $?"
! cmp -s "$work/recorded.jsonl" "$work/steady.jsonl" || fail "the sloppy player played as the steady autopilot"
echo "the sloppy player finished and replayed"
