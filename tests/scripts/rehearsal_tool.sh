#!/usr/bin/env bash
# mezrin-osc against the game on loopback: status asks and gets the game's
# fields (from an allowed sender only); monitor shows the sound computer's
# untyped cues and a typed message, one line each, and a rate summary; track
# plays a scripted visitor, untyped as the tracker and typed, whose restart
# and positions the game takes.
set -u
build=$1
game=$build/mezrin
tool=$build/tools/mezrin-osc/mezrin-osc
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

base=$((20000 + (RANDOM * 7 + $$) % 40000))
listen=$base jets=$((base + 1)) sound=$((base + 2)) strict=$((base + 3)) watch=$((base + 4))
"$game" --headless --realtime --control installation --listen-port "$listen" --listen-address 127.0.0.1 \
  --air-jet-port "$jets" --sound-port "$sound" --start-scene 1 --frames 1500 --log-state "$work/state.log" \
  --log-every 10 2>"$work/game.err" &
pids+=($!)
"$game" --headless --realtime --control installation --listen-port "$strict" --allow-sender 127.0.0.2 \
  --air-jet-port "$jets" --sound-port "$sound" --frames 1500 2>"$work/strict.err" &
pids+=($!)
sleep 1.5

"$tool" status 127.0.0.1 "$listen" >"$work/status.txt" || fail "status: no answer: $(cat "$work/game.err")"
status=$(cat "$work/status.txt")
for field in "scene=1" "rate=" "rate_set=100" "tracker=-1" "tracker_heard=1" "sound_peer=" "sound_refused=" "air_jets=" \
  "cue_frames_dropped=" "stalls=" "pack_warnings=0"; do
  grep -q -- "$field" <<<"$status" || fail "the status lacks $field: $status"
done
"$tool" status 127.0.0.1 "$strict" >/dev/null 2>"$work/strict-status.err" &&
  fail "a game that allows only 127.0.0.2 answered 127.0.0.1"
grep -q "no status from 127.0.0.1:$strict" "$work/strict-status.err" || fail "status did not say it got no answer"

"$tool" monitor "$sound" --count 40 >"$work/cues.txt" || fail "monitor ended with $?"
grep -qE "^127\.0\.0\.1:[0-9]+ /mezrin/level1/[a-z_0-9]+ \(untyped\) -?[0-9]+\|" "$work/cues.txt" ||
  fail "monitor did not show the untyped cues: $(head -3 "$work/cues.txt")"
"$tool" monitor "$sound" --rates --seconds 2 >"$work/rates.txt" || fail "monitor --rates ended with $?"
grep -qE "^/mezrin/level1/oscisound_x [0-9]+/s$" "$work/rates.txt" || fail "no rate for the scope's cues: $(cat "$work/rates.txt")"

"$tool" monitor "$watch" --count 2 >"$work/typed.txt" &
monitor=$!
sleep 0.3
printf '100 90.5\ncalibrate\n' >"$work/typed-path"
"$tool" track 127.0.0.1 "$watch" --typed --path "$work/typed-path" >/dev/null || fail "track --typed ended with $?"
wait $monitor
grep -q " /mezrin/player1/xy ,ff 100 90.5$" "$work/typed.txt" || fail "typed xy shown as: $(cat "$work/typed.txt")"
grep -q " /mezrin/calibrate ,i 1$" "$work/typed.txt" || fail "typed calibrate shown as: $(cat "$work/typed.txt")"

# The tracker's own form: untyped positions, then a restart into level 2.
printf '# a visitor steps left\n60 128\n50 128\nwait 100\nrestart 2\n' >"$work/path"
"$tool" track 127.0.0.1 "$listen" --path "$work/path" >"$work/track.txt" || fail "track ended with $?"
grep -qx "restart 2" "$work/track.txt" || fail "track did not say its restart"
sleep 0.5
"$tool" status 127.0.0.1 "$listen" >"$work/status.txt" || fail "status after track: no answer"
grep -q "scene=2 " "$work/status.txt" || fail "the game did not take track's restart: $(cat "$work/status.txt")"
grep -q "tracker=0 " "$work/status.txt" || fail "the game did not hear track's positions: $(cat "$work/status.txt")"
printf 'left 3\n' >"$work/bad-path"
"$tool" track 127.0.0.1 "$listen" --path "$work/bad-path" 2>"$work/bad.err"
[ $? -eq 64 ] && grep -q "bad-path:1: not a position" "$work/bad.err" || fail "a bad path line was not refused"
echo "mezrin-osc status, monitor and track work against the game"
