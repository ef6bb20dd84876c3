#!/usr/bin/env bash
# Headless runs: the same seed and input script give byte-identical state logs
# and frames; bad settings and scripts stop the game with the usage code 64.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"

cat >"$work/input.txt" <<'SCRIPT'
# leave the intro, walk right in level 1, go to level 2, then back
300 key down Space
302 key up Space
320 key down 1
321 key up 1
330 key down Right
420 key up Right
430 pos 40 200
450 key down 2
451 key up 2
470 joy 0 65535
480 joy none
500 key down 0
SCRIPT

for run in a b; do
  "$game" --headless --seed 42 --frames 600 --input "$work/input.txt" --log-state "$work/$run.log" \
    --screenshot "350:$work/$run-350.png" --screenshot "599:$work/$run-599.png" --audio-out "$work/$run.wav" ||
    fail "run $run exited $?"
done
cmp "$work/a.wav" "$work/b.wav" || fail "sound output differs"
# 600 passes of 10 ms: six seconds of 44.1 kHz 16-bit stereo after a 44-byte header.
[ "$(stat -c %s "$work/a.wav")" -eq $((44 + 6 * 44100 * 4)) ] || fail "sound output is not six seconds long"
cmp "$work/a.log" "$work/b.log" || fail "state logs differ"
cmp "$work/a-350.png" "$work/b-350.png" || fail "frames of pass 350 differ"
cmp "$work/a-599.png" "$work/b-599.png" || fail "frames of pass 599 differ"
[ "$(wc -l <"$work/a.log")" -eq 600 ] || fail "expected 600 state lines"

line() { sed -n "$(($1 + 1))p" "$work/a.log"; }
line 0 | grep -q '"pass":0,"clock":0,"scene":0' || fail "pass 0: $(line 0)"
line 100 | grep -q '"clock":1000,' || fail "virtual clock: $(line 100)"
line 322 | grep -q '"scene":1' || fail "key 1 did not reach level 1: $(line 322)"
# Right held in level 1: the glide starts at 207 and reaches 255 after 750 ms.
line 330 | grep -q '"px":207' || fail "right key glide start: $(line 330)"
line 410 | grep -q '"px":255' || fail "right key glide end: $(line 410)"
line 421 | grep -q '"px":128' || fail "key up snaps back: $(line 421)"
line 430 | grep -q '"px":40,"py":200' || fail "pos event: $(line 430)"
line 470 | grep -q '"px":16,"py":239' || fail "joystick: $(line 470)"
line 455 | grep -q '"scene":2' || fail "key 2: $(line 455)"
line 501 | grep -q '"scene":0' || fail "key 0: $(line 501)"

# A real-time headless run feeds the mixer by the real clock: 100 paced passes
# give at least about a second of sound, and never more than the run lasted.
started=$(date +%s%N)
"$game" --headless --realtime --frames 100 --audio-out "$work/rt.wav" || fail "real-time run"
lasted_ms=$((($(date +%s%N) - started) / 1000000))
bytes=$(stat -c %s "$work/rt.wav")
[ "$bytes" -gt $((44100 * 4 * 9 / 10)) ] && [ "$bytes" -le $((44 + 1764 * (lasted_ms + 20) / 10)) ] ||
  fail "real-time sound output of $bytes bytes for 100 passes in $lasted_ms ms"

# A state log on standard output whose reader has gone ends the run, also
# where SIGPIPE is ignored (as the game itself ignores it): a long run piped
# into `head` must not play on for its whole length.
(
  trap '' PIPE
  "$game" --headless --start-scene 1 --autoplay --frames 500000 --log-every 1 --hash-every 0 --log-state - \
    2>"$work/pipe.err" | head -1 >/dev/null
  echo "${PIPESTATUS[0]}" >"$work/pipe.rc"
) &
reader=$!
for _ in $(seq 100); do kill -0 $reader 2>/dev/null || break; sleep 0.1; done
if kill -0 $reader 2>/dev/null; then
  pkill -f -- "--frames 500000" || true
  fail "a state log whose reader had gone did not end the run"
fi
[ "$(cat "$work/pipe.rc")" -ne 0 ] || fail "a state log that could not be written ended the run with exit 0"
grep -q "cannot write state log -" "$work/pipe.err" || fail "the lost state log was not said: $(cat "$work/pipe.err")"

# Another seed may draw other frames, but the run must still succeed.
"$game" --headless --seed 43 --frames 50 || fail "seed 43 run"

expect_usage() {
  "$game" "$@" >/dev/null 2>"$work/err.txt"
  rc=$?
  [ $rc -eq 64 ] || fail "expected exit 64 for '$*', got $rc"
  grep -q "mezrin:" "$work/err.txt" || fail "no reason given for '$*'"
}
printf '10 key down Up\n11 wiggle\n' >"$work/bad.txt"
expect_usage --headless --frames 5 --input "$work/bad.txt"
grep -q "line 2" "$work/err.txt" || fail "the bad script line is not named: $(cat "$work/err.txt")"
expect_usage --headless --frames 5 --input "$work/missing.txt"
expect_usage --headless --frames 5 --screenshot nonsense
expect_usage --rate 0
expect_usage --control psychic
expect_usage --start-scene 3
expect_usage --what-is-this
"$game" --help | grep -q -- "--listen-port" || fail "--help does not list --listen-port"
echo "headless runs passed"
