#!/usr/bin/env bash
# Level 1 played through by its autopilot: headless from the level's start,
# the rocket must take off for level 2 within 10 minutes of game time, at 60,
# 100 and 144 passes a second with three seeds each (the hook's knocks and
# the screens draw from the seed). On the sanitised build one short run only:
# the way up to the first lift and its ride.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"

# The first pass's clock of scene 2, or nothing.
reached_level2() { grep -m1 '"scene":2' "$1" | grep -o '"clock":[0-9]*' | cut -d: -f2; }
first_clock() { head -1 "$1" | grep -o '"clock":[0-9]*' | cut -d: -f2; }

if grep -q 'fsanitize' "$build/CMakeCache.txt" 2>/dev/null; then
  log=$work/short.jsonl
  "$game" --headless --start-scene 1 --autoplay --seed 1 --rate 100 --frames 6000 --log-every 25 --hash-every 0 \
    --log-state "$log" 2>"$work/short.err" || fail "exit $?: $(tail -3 "$work/short.err")"
  grep -q '"elevator1Active":1' "$log" || fail "the autopilot did not reach the first lift in a minute"
  echo "short run: the first lift rode"
  exit 0
fi

for rate in 60 100 144; do
  for seed in 1 2 3; do
    log=$work/$rate-$seed.jsonl
    # Ten minutes of passes; the run ends with the first line of level 2 (the
    # game dies of the closed pipe), as level 2's own play-through is tested
    # elsewhere. Any other end before level 2 is a failure.
    "$game" --headless --start-scene 1 --autoplay --seed "$seed" --rate "$rate" --frames $((600 * rate)) \
      --log-every 10 --hash-every 0 --log-state - 2>"$work/err" | sed '/"scene":2/q' >"$log"
    rc=${PIPESTATUS[0]}
    end=$(reached_level2 "$log")
    [ -n "$end" ] || [ "$rc" -eq 0 ] || fail "rate $rate seed $seed: exit $rc: $(tail -3 "$work/err")"
    [ -n "$end" ] || fail "rate $rate seed $seed: no level 2 within 10 minutes (last: $(tail -1 "$log" | cut -c1-400))"
    took=$((end - $(first_clock "$log")))
    [ "$took" -le 600000 ] || fail "rate $rate seed $seed: level 2 only after $((took / 1000)) s"
    echo "rate $rate seed $seed: level 2 after $((took / 1000)) s of game time"
  done
done
echo "level 1 autoplay passed"
