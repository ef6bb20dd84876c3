#!/usr/bin/env bash
# The attract loop on its own: headless --autoplay from start-up goes intro ->
# level 1 -> level 2 -> intro twice in a row, within 30 simulated minutes, for
# three seeds. Long: the normal build runs it, the sanitised one does not.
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
  echo "seed $seed: twice round in $((last / 6000)) min $((last / 100 % 60)) s of game time"
done
echo "attract loop passed"
