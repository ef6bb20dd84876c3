#!/usr/bin/env bash
# Level 1 played through by its autopilot: headless from the level's start,
# the rocket must take off for level 2 within a bounded number of passes
# (the man moves per pass, so at any rate the level takes some 17,000), and
# level 2 must end too. At 60 and 144 passes a second with three seeds each
# (the hook's knocks and the screens draw from the seed; at 100, the default
# rate, script.attract_loop holds six level 1s of three seeds to the same
# bound), and once at every other rate of the table from 20 to 500, the range
# --rate allows. On the sanitised build one short run only: the way up to the
# first lift and its ride.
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

# One run: level 2 within 60,000 passes of level 1 (and ten minutes of game
# time at the least). With "both", level 2 must end too (--loops ends the run
# there); otherwise the run ends with level 2's first line (the game dies of
# the closed pipe), as level 2's play-through at the usual rates is
# script.level2_autoplay's.
run() {
  local rate=$1 seed=$2 both=${3:-} log=$work/$1-$2.jsonl err=$work/$1-$2.err rc
  local frames=$((600 * rate > 60000 ? 600 * rate : 60000))
  if [ -n "$both" ]; then
    "$game" --headless --start-scene 1 --autoplay --seed "$seed" --rate "$rate" --frames $((frames + 120 * rate)) \
      --loops 1 --log-every 10 --hash-every 0 --log-state "$log" 2>"$err"
    rc=$?
  else
    "$game" --headless --start-scene 1 --autoplay --seed "$seed" --rate "$rate" --frames "$frames" \
      --log-every 10 --hash-every 0 --log-state - 2>"$err" | sed '/"scene":2/q' >"$log"
    rc=${PIPESTATUS[0]}
  fi
  local end
  end=$(reached_level2 "$log")
  [ -n "$end" ] || [ "$rc" -eq 0 ] || { echo "FAIL: rate $rate seed $seed: exit $rc: $(tail -3 "$err")"; return 1; }
  [ -n "$end" ] || { echo "FAIL: rate $rate seed $seed: no level 2 (last: $(tail -1 "$log" | cut -c1-400))"; return 1; }
  [ -z "$both" ] || [ "$rc" -eq 0 ] || { echo "FAIL: rate $rate seed $seed: exit $rc: $(tail -3 "$err")"; return 1; }
  local took=$((end - $(first_clock "$log")))
  local passes=$((took * rate / 1000))
  [ "$passes" -le 60000 ] || { echo "FAIL: rate $rate seed $seed: level 2 only after $passes passes"; return 1; }
  if [ -n "$both" ]; then
    grep -q '"scene":0' "$log" || { echo "FAIL: rate $rate seed $seed: level 2 did not end"; return 1; }
    echo "rate $rate seed $seed: level 2 after $((took / 1000)) s of game time ($passes passes), then level 2 ended"
  else
    echo "rate $rate seed $seed: level 2 after $((took / 1000)) s of game time ($passes passes)"
  fi
}

status=0
# Every run, rate and seed, two at a time: the seeded runs at 60 and 144, then
# the rest of the table with seed 1. The slowest and the fastest rate play
# level 2 to its end as well; between them level 1 is the one that depends on
# the rate (the camera and the lifts move by the pass), and level 2's
# play-through is checked at the usual rates elsewhere.
both_at() { case $1 in 20 | 500) echo both ;; esac; }
set -- 60:1 60:2 60:3 144:1 144:2 144:3 20:1 30:1 50:1 75:1 120:1 200:1 240:1 300:1 500:1
while [ $# -gt 0 ]; do
  run "${1%:*}" "${1#*:}" "$(both_at "${1%:*}")" >"$work/out-$1" &
  first=$!
  second=
  if [ $# -gt 1 ]; then
    run "${2%:*}" "${2#*:}" "$(both_at "${2%:*}")" >"$work/out-$2" &
    second=$!
  fi
  wait "$first" || status=1
  [ -z "$second" ] || wait "$second" || status=1
  cat "$work/out-$1"
  [ $# -gt 1 ] && cat "$work/out-$2"
  shift $(($# > 1 ? 2 : 1))
done
[ "$status" -eq 0 ] || fail "a run did not finish both levels"
echo "level 1 autoplay passed"
