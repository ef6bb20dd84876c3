#!/usr/bin/env bash
# A tracker session replays without the tracker: a headless installation run
# on the real clock, steered by liblo's oscsend (positions, a calibration, a
# restart), records itself; the replay, with nothing listening on the port,
# gives the same state lines and frame hashes.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
game_pid=""
at_exit 'kill $game_pid 2>/dev/null'
command -v oscsend >/dev/null || fail "oscsend (liblo-tools) is not installed (scripts/setup-deps --test installs it)"

read -r listen jets sound < <(python3 "$source/tests/scripts/free_ports.py" 3)
"$game" --headless --realtime --control installation --seed 21 --listen-port "$listen" --listen-address 127.0.0.1 \
  --air-jet-port "$jets" --sound-port "$sound" --frames 500 --record "$work/tracker.demo" \
  --log-state "$work/live.jsonl" >"$work/game.out" 2>&1 &
game_pid=$!
for _ in $(seq 100); do
  [ -s "$work/live.jsonl" ] && break
  sleep 0.05
done
[ -s "$work/live.jsonl" ] || fail "the game did not start: $(cat "$work/game.out")"

expect() {
  for _ in $(seq 60); do
    grep -q "$1" "$work/live.jsonl" && return 0
    sleep 0.05
  done
  fail "$2: no state line matches $1"
}
send() { oscsend localhost "$listen" "$@" || fail "oscsend $*"; }

send /mezrin/player1/xy ff 100 100
expect '"px":72,"py":156' "a position"
send /mezrin/calibrate i 1
expect '"banner":1' "a calibration"
send /mezrin/player1/xy ff 100 90
send /mezrin/player1/xy ff 110 80
expect '"cx":105,"cy":85' "the calibration's readings"
send /mezrin/restart i 2
expect '"scene":2' "a restart into level 2"
send /mezrin/player1/xy ff 30 200
send /mezrin/restart i 1
expect '"scene":1' "a restart into level 1"
wait "$game_pid" || fail "the live run exited $?: $(cat "$work/game.out")"
game_pid=""

grep -qx "control installation" "$work/tracker.demo" || fail "the demo does not name the installation"
[ "$(grep -c ' osc ' "$work/tracker.demo")" -eq 7 ] || fail "the demo holds $(grep -c ' osc ' "$work/tracker.demo") datagrams, not 7"
grep -q ' clock ' "$work/tracker.demo" || fail "the demo carries no clock"
# Nothing may reach the replay from outside: the listen port is another
# game's (the demo's own port is not even opened).
"$game" --headless --playdemo "$work/tracker.demo" --listen-port "$listen" --air-jet-port "$jets" \
  --sound-port "$sound" --log-state "$work/replay.jsonl" >"$work/replay.out" 2>&1 ||
  fail "the replay exited $?: $(cat "$work/replay.out")"
cmp "$work/live.jsonl" "$work/replay.jsonl" || {
  diff "$work/live.jsonl" "$work/replay.jsonl" | head -4
  fail "the replay differs from the tracker session"
}
echo "tracker demo passed"
