#!/usr/bin/env bash
# The frame clock is the machine's, or a script's or a demo's: a clock that
# runs back neither hangs the game nor mixes days of sound, a demo's edited
# end line does not play a standing clock for ever, and a stall of seconds
# carries nothing through a floor: the autopilot still finishes level 1.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"

# An input script whose clock steps back four seconds: the scenes and the
# mixer see no time pass, the WAV holds the three seconds played and at most
# one second of the jump ahead.
printf '100 clock 5000\n150 clock 1000\n' >"$work/back.txt"
timeout 60 "$game" --headless --frames 300 --input "$work/back.txt" --audio-out "$work/back.wav" --trace \
  >/dev/null 2>"$work/err.txt"
rc=$?
[ $rc -eq 0 ] || fail "a clock that runs back: exit code $rc (124: it hung): $(tail -3 "$work/err.txt")"
grep -q "clock: went back 4000 ms; the scenes see no time pass" "$work/err.txt" || fail "the step back was not traced"
grep -q "clock: 1 stalls and 1 steps back in this run" "$work/err.txt" || fail "the run's hitches were not counted"
seconds=$((($(stat -c %s "$work/back.wav") - 44) / 4 / 44100))
[ "$seconds" -le 4 ] || fail "the mixer made $seconds s of sound for a run of 3 s"

# A demo: the header of the committed one (same pack), a body of our own.
demo() {
  sed -n '1,/^body$/p' "$source/tests/demos/regression.demo" | sed 's/^start-scene .*/start-scene 1/'
  cat
}
# Its clock runs back in the middle: it plays to its end, clamped.
awk 'BEGIN { for (p = 0; p < 300; p++) printf "%d clock %d\n", p, (p < 150 ? 5000 + p * 10 : 1000 + p * 10);
             print "end 300" }' | demo >"$work/back.demo"
timeout 60 "$game" --headless --playdemo "$work/back.demo" --log-state "$work/back.jsonl" 2>"$work/err.txt"
rc=$?
[ $rc -eq 0 ] || fail "a demo whose clock runs back: exit code $rc: $(tail -3 "$work/err.txt")"
[ "$(wc -l <"$work/back.jsonl")" -eq 300 ] || fail "a demo whose clock runs back did not play its 300 passes"
# Its end line edited far beyond the recorded clock: it ends with the input, with a note.
awk 'BEGIN { for (p = 0; p < 300; p++) printf "%d clock %d\n", p, 5000 + p * 10; print "end 99999999" }' |
  demo >"$work/long.demo"
timeout 60 "$game" --headless --playdemo "$work/long.demo" --log-state "$work/long.jsonl" 2>"$work/err.txt"
rc=$?
[ $rc -eq 65 ] || fail "a demo with an edited end line: exit code $rc, expected 65 (124: it played on)"
[ "$(wc -l <"$work/long.jsonl")" -eq 300 ] || fail "a demo with an edited end line played $(wc -l <"$work/long.jsonl") passes"
grep -q "the end line says 99999999 passes, but the recorded input ends at pass 299" "$work/err.txt" ||
  fail "no note on the edited end line: $(cat "$work/err.txt")"

# Two seconds of stall every 997 passes (the clock of every pass given):
# level 1 by the autopilot still ends in the rocket. Too long for the
# sanitised build.
grep -q 'fsanitize' "$build/CMakeCache.txt" 2>/dev/null && { echo "clock hitches: ok (stall run left out)"; exit 0; }
awk 'BEGIN { for (p = 0; p < 25000; p++) printf "%d clock %d\n", p, p * 10 + 2000 * int(p / 997) }' >"$work/stall.txt"
"$game" --headless --start-scene 1 --autoplay --seed 1 --frames 25000 --loops 1 --log-every 100 --hash-every 0 \
  --input "$work/stall.txt" --log-state "$work/stall.jsonl" --trace 2>"$work/err.txt" || fail "stall run: exit $?"
grep -q '"scene":2' "$work/stall.jsonl" ||
  fail "level 1 with a stall every 997 passes was not finished (last: $(tail -1 "$work/stall.jsonl" | cut -c1-300))"
grep -q "clock: a stall of 2010 ms; the scenes see 20 ms" "$work/err.txt" || fail "the stalls were not traced"
echo "clock hitches: ok"
