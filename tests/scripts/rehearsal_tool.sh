#!/usr/bin/env bash
# mezrin-osc against the game on loopback: status asks and gets the game's
# fields (from an allowed sender only); monitor shows the sound computer's
# untyped cues and a typed message, one line each, and a rate summary; track
# plays a scripted visitor, untyped as the tracker and typed, whose restart
# and positions the game takes.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
tool=$build/tools/mezrin-osc/mezrin-osc
pids=()
at_exit 'kill "${pids[@]}" 2>/dev/null'

# The games run far longer than the check needs: on a busy machine every step waits longer.
read -r listen jets sound strict watch < <(python3 "$source/tests/scripts/free_ports.py" 5)
"$game" --headless --realtime --control installation --listen-port "$listen" --listen-address 127.0.0.1 \
  --air-jet-port "$jets" --sound-port "$sound" --start-scene 1 --frames 12000 --log-state "$work/state.log" \
  --log-every 10 2>"$work/game.err" &
pids+=($!)
"$game" --headless --realtime --control installation --listen-port "$strict" --allow-sender 127.0.0.2 \
  --air-jet-port "$jets" --sound-port "$sound" --frames 12000 --log-state "$work/strict.log" 2>"$work/strict.err" &
pids+=($!)
# The listener is bound before the first pass ends, so the first state line means it is ready.
for _ in $(seq 200); do
  [ -s "$work/state.log" ] && [ -s "$work/strict.log" ] && break
  sleep 0.05
done
[ -s "$work/state.log" ] && [ -s "$work/strict.log" ] ||
  fail "the games did not start: $(cat "$work/game.err" "$work/strict.err")"

# Waits until something is bound to the UDP port, as the tool's monitor is once it listens.
wait_for_listener() {
  for _ in $(seq 200); do
    [ -n "$(ss -Hlun "sport = :$1")" ] && return 0
    sleep 0.05
  done
  fail "nothing listens on port $1"
}

"$tool" status 127.0.0.1 "$listen" >"$work/status.txt" || fail "status: no answer: $(cat "$work/game.err")"
status=$(cat "$work/status.txt")
for field in "scene=1" "rate=" "rate_set=100" "tracker=-1" "tracker_heard=1" "sound_peer=" "sound_refused=" "air_jets=" \
  "cue_frames_dropped=" "stalls=" "pack_warnings=0"; do
  grep -q -- "$field" <<<"$status" || fail "the status lacks $field: $status"
done
"$tool" status 127.0.0.1 "$strict" >/dev/null 2>"$work/strict-status.err" &&
  fail "a game that allows only 127.0.0.2 answered 127.0.0.1"
grep -q "no status from 127.0.0.1:$strict" "$work/strict-status.err" || fail "status did not say it got no answer"

"$tool" monitor "$sound" --count 40 --seconds 20 >"$work/cues.txt" || fail "monitor ended with $?"
grep -qE "^127\.0\.0\.1:[0-9]+ /mezrin/level1/[a-z_0-9]+ \(untyped\) -?[0-9]+\|" "$work/cues.txt" ||
  fail "monitor did not show the untyped cues: $(head -3 "$work/cues.txt")"
"$tool" monitor "$sound" --rates --seconds 2 >"$work/rates.txt" || fail "monitor --rates ended with $?"
grep -qE "^/mezrin/level1/oscisound_x [0-9]+/s$" "$work/rates.txt" || fail "no rate for the scope's cues: $(cat "$work/rates.txt")"

"$tool" monitor "$watch" --count 2 --seconds 20 >"$work/typed.txt" &
monitor=$!
pids+=($monitor)
wait_for_listener "$watch"
printf '100 90.5\ncalibrate\n' >"$work/typed-path"
"$tool" track 127.0.0.1 "$watch" --typed --path "$work/typed-path" >/dev/null || fail "track --typed ended with $?"
wait $monitor
grep -q " /mezrin/player1/xy ,ff 100 90.5$" "$work/typed.txt" || fail "typed xy shown as: $(cat "$work/typed.txt")"
grep -q " /mezrin/calibrate ,i 1$" "$work/typed.txt" || fail "typed calibrate shown as: $(cat "$work/typed.txt")"

# The tracker's own form: untyped positions, then a restart into level 2.
printf '# a visitor steps left\n60 128\n50 128\nwait 100\nrestart 2\n' >"$work/path"
"$tool" track 127.0.0.1 "$listen" --path "$work/path" >"$work/track.txt" || fail "track ended with $?"
grep -qx "restart 2" "$work/track.txt" || fail "track did not say its restart"
# The restart is taken at the top of a pass; a busy machine may hold that pass up.
for _ in $(seq 50); do
  "$tool" status 127.0.0.1 "$listen" >"$work/status.txt" || fail "status after track: no answer"
  grep -q "scene=2 " "$work/status.txt" && break
  sleep 0.1
done
grep -q "scene=2 " "$work/status.txt" || fail "the game did not take track's restart: $(cat "$work/status.txt")"
grep -q "tracker=0 " "$work/status.txt" || fail "the game did not hear track's positions: $(cat "$work/status.txt")"
printf 'left 3\n' >"$work/bad-path"
"$tool" track 127.0.0.1 "$listen" --path "$work/bad-path" 2>"$work/bad.err"
[ $? -eq 64 ] && grep -q "bad-path:1: not a position" "$work/bad.err" || fail "a bad path line was not refused"
echo "mezrin-osc status, monitor and track work against the game"
