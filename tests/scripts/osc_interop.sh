#!/usr/bin/env bash
# The installation link against real OSC software (liblo's oscsend and
# oscdump): the tracker's messages steer the headless game, a bundle restarts
# it, a stranger is kept out when senders are limited, and the air jets are
# switched off, typed, when the game ends.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
pids=()
at_exit 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done'
command -v oscsend >/dev/null && command -v oscdump >/dev/null ||
  fail "oscsend/oscdump (liblo-tools) are not installed (scripts/setup-deps --test installs them)"

read -r listen stranger jets sound jets2 < <(python3 "$source/tests/scripts/free_ports.py" 5)

oscdump -L "$jets" >"$work/jets.txt" 2>&1 &
pids+=($!)

"$game" --headless --realtime --control installation --listen-port "$listen" --listen-address 127.0.0.1 \
  --air-jet-port "$jets" --air-jet-typed --sound-port "$sound" --log-state "$work/state.log" --frames 800 \
  >"$work/game.out" 2>&1 &
game_pid=$!
pids+=($game_pid)
"$game" --headless --realtime --control installation --listen-port "$stranger" --allow-sender 127.0.0.2 \
  --air-jet-port "$jets2" --sound-port "$sound" --log-state "$work/stranger.log" --frames 200 \
  >"$work/stranger.out" 2>&1 &
stranger_pid=$!
pids+=($stranger_pid)

# The listener is bound before the first pass ends, so the first state line means it is ready.
for _ in $(seq 100); do
  [ -s "$work/state.log" ] && [ -s "$work/stranger.log" ] && break
  sleep 0.05
done
[ -s "$work/state.log" ] || fail "the game did not start: $(cat "$work/game.out")"

# Waits until the state log shows the pattern (the game reads at 100 passes a second).
expect() {
  for _ in $(seq 60); do
    grep -q "$1" "$work/state.log" && return 0
    sleep 0.05
  done
  fail "$2: no state line matches $1; last: $(tail -1 "$work/state.log")"
}

send() { oscsend localhost "$listen" "$@" || fail "oscsend $*"; }

# The stranger's messages go first, while the limited game surely runs; it must
# keep running well past them for its log to show that they changed nothing.
oscsend localhost "$stranger" /mezrin/player1/xy ff 100 100 || fail "oscsend to the limited game"
oscsend localhost "$stranger" /mezrin/restart i 2 || fail "oscsend to the limited game"
sleep 0.2
stranger_lines=$(wc -l <"$work/stranger.log")

send /mezrin/player1/xy ff 100 100
expect '"px":72,"py":156,"cx":128,"cy":128' "xy 100 100 doubles x and mirrors y"
send /mezrin/calibrate i 1
expect '"cx":-1,"cy":-1,"banner":1' "calibrate raises the banner and clears the centre"
send /mezrin/player1/xy ff 100 90
expect '"px":100,"py":100,"cx":100,"cy":90,"banner":1' "first reading of a calibration"
send /mezrin/player1/xy ff 110 80
expect '"px":115,"py":110,"cx":105,"cy":85,"banner":1' "second reading of a calibration"
send /mezrin/restart i 2
expect '"scene":2,"px":128,"py":128' "restart into level 2"

# A bundle (time tag "immediately") holding a restart into level 1, raw on the wire.
printf '#bundle\0\0\0\0\0\0\0\0\1\0\0\0\30/mezrin/restart\0,i\0\0\0\0\0\1' >/dev/udp/127.0.0.1/"$listen" ||
  fail "cannot send the bundle"
expect '"scene":1,' "a bundle's restart into level 1"

wait "$game_pid" || fail "the game exited $?: $(cat "$work/game.out")"
wait "$stranger_pid" || fail "the limited game exited $?"
[ "$(wc -l <"$work/stranger.log")" -gt $((stranger_lines + 20)) ] || fail "the limited game ended too soon"
grep -q '"px":72' "$work/stranger.log" && fail "a stranger's position reached a game that allows only 127.0.0.2"
grep -q '"scene":2' "$work/stranger.log" && fail "a stranger's restart reached a game that allows only 127.0.0.2"

# Shutdown switches the four air jets off; oscdump reads them because they are typed.
for _ in $(seq 40); do
  [ "$(grep -c ' i 0$' "$work/jets.txt")" -ge 4 ] && break
  sleep 0.05
done
for jet in 1 2 3 4; do
  grep -q "/mezrin/player1/pneu$jet i 0$" "$work/jets.txt" || fail "no typed pneu$jet off: $(cat "$work/jets.txt")"
done
echo "osc interop: ok"
