#!/usr/bin/env bash
# Level 2 played by its autopilot from the level's start: it collects the four
# pieces, flies into the open gate and the game returns to the intro within
# ten minutes of game time, at 60 passes a second. "short" plays one seed
# (for the sanitised build), "full" three.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
mode=${2:-full}

seeds="1 2 3"
[ "$mode" = short ] && seeds="3"
for seed in $seeds; do
  log=$work/seed$seed.log
  "$game" --headless --seed "$seed" --rate 60 --start-scene 2 --autoplay --loops 1 --frames 36000 \
    --hash-every 0 --log-state "$log" 2>"$work/stderr" || fail "seed $seed: the game exited $?"
  last=$(tail -n 1 "$log")
  echo "$last" | grep -q '"scene":0' || fail "seed $seed: still in level 2 after ten minutes: ${last:0:200}"
  # It came back by flying in: every piece collected and the zoom at its end.
  final=$(grep '"scene":2' "$log" | tail -n 1)
  for piece in 0 1 2 3; do
    echo "$final" | grep -q "\"piece${piece}Collected\":1" || fail "seed $seed: piece $piece not collected: ${final:0:300}"
  done
  echo "$final" | grep -q '"gateZoom":1[2-9]' || fail "seed $seed: left level 2 without the fly-in: ${final:0:300}"
  passes=$(echo "$last" | sed 's/^{"pass":\([0-9]*\),.*/\1/')
  echo "seed $seed: back in the intro after $passes passes ($((passes / 60)) s of play)"
done
