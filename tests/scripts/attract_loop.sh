#!/usr/bin/env bash
# The attract loop on its own: headless --autoplay from start-up goes intro ->
# level 1 -> level 2 -> intro twice in a row, within 30 simulated minutes, for
# three seeds. Each of the six level 1s must reach level 2 within the 60,000
# passes script.level1_autoplay allows: these are that check's runs at 100
# passes a second. Long: the normal build runs it, the sanitised one does not.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"

limit=$((30 * 60 * 100))  # passes in 30 minutes at 100 a second
for seed in 1 2 3; do
  "$game" --headless --autoplay --seed "$seed" --loops 2 --frames "$limit" --log-every 50 --hash-every 0 \
    --log-state "$work/$seed.jsonl" 2>"$work/$seed.err" || fail "seed $seed: exit $?: $(tail -3 "$work/$seed.err")"
  scenes=$(grep -o '"scene":[0-9]' "$work/$seed.jsonl" | cut -d: -f2 | uniq | tr -d '\n')
  last=$(tail -1 "$work/$seed.jsonl" | grep -o '"pass":[0-9]*' | cut -d: -f2)
  [ "$scenes" = "0120120" ] || fail "seed $seed went through the scenes $scenes (by pass $last), not 0120120"
  [ "$last" -lt $((limit - 50)) ] || fail "seed $seed needed all of the 30 minutes"
  grep -q '"auto":0' "$work/$seed.jsonl" && fail "seed $seed: the autopilot let go without a visitor"
  # The longest level 1 of the run, from its first state line to level 2's first.
  longest=$(grep -o '"pass":[0-9]*,"clock":[0-9]*,"scene":[0-9]' "$work/$seed.jsonl" | tr -c '0-9\n' ' ' |
    awk '$3 == 1 && last != 1 { start = $1 } $3 == 2 && last == 1 { n = $1 - start; if (n > most) most = n }
         { last = $3 } END { print most + 0 }')
  [ "$longest" -le 60000 ] || fail "seed $seed: a level 1 took $longest passes to reach level 2"
  echo "seed $seed: twice round in $((last / 6000)) min $((last / 100 % 60)) s of game time, level 1 at most $longest passes"
done
echo "attract loop passed"
