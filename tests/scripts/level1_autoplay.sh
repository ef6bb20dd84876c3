#!/usr/bin/env bash
# Level 1 played through by its autopilot: headless from the level's start,
# the rocket must take off for level 2 within a bounded number of passes
# (the man moves per pass, so at any rate the level takes some 17,000), and
# level 2 must end too. At 60, 100 and 144 passes a second with three seeds
# each (the hook's knocks and the screens draw from the seed), and once at
# every other rate of the table from 10 to 500, the range --rate allows. On
# the sanitised build one short run only: the way up to the first lift and
# its ride.
set -u
build=$1
game=$build/mezrin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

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

# rate:seeds
runs="60:1,2,3 100:1,2,3 144:1,2,3 10:1 30:1 50:1 75:1 120:1 200:1 240:1 300:1 500:1"
for run in $runs; do
  rate=${run%%:*}
  for seed in $(echo "${run#*:}" | tr , ' '); do
    log=$work/$rate-$seed.jsonl
    # 60,000 passes for level 1, and ten minutes of game time at the least;
    # --loops ends the run once level 2 is over too.
    frames=$((600 * rate > 60000 ? 600 * rate : 60000))
    frames=$((frames + 120 * rate))
    "$game" --headless --start-scene 1 --autoplay --seed "$seed" --rate "$rate" --frames "$frames" --loops 1 \
      --log-every 10 --hash-every 0 --log-state "$log" 2>"$work/err" || fail "rate $rate seed $seed: exit $?: $(tail -3 "$work/err")"
    end=$(reached_level2 "$log")
    [ -n "$end" ] || fail "rate $rate seed $seed: no level 2 (last: $(tail -1 "$log" | cut -c1-400))"
    took=$((end - $(first_clock "$log")))
    passes=$((took * rate / 1000))
    [ "$passes" -le 60000 ] || fail "rate $rate seed $seed: level 2 only after $passes passes"
    grep -q '"scene":0' "$log" || fail "rate $rate seed $seed: level 2 did not end (last: $(tail -1 "$log" | cut -c1-300))"
    echo "rate $rate seed $seed: level 2 after $((took / 1000)) s of game time ($passes passes), then level 2 ended"
  done
done
echo "level 1 autoplay passed"
