#!/usr/bin/env bash
# A flood on the tracker's port in installation mode, during level 1 and level
# 2: while the tracker sends its 50 positions a second (with some garbage), a
# stranger floods the port at 20 kHz, positions at 5 kHz mixed with garbage
# (NaN, infinity, 1e30, huge strings, hundreds of arguments, bad sizes). With
# --allow-sender naming the tracker, the game keeps its pass rate (within 10 %
# of the same run without the flood), takes the tracker's positions as they
# come and none of the stranger's.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
at_exit 'kill $(jobs -p) 2>/dev/null'
command -v python3 >/dev/null || { echo "python3 missing: skipped"; exit 0; }

# Free ports for the game's listener and its two peers.
read -r listen jets sound < <(python3 -c '
import socket
s = [socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(3)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

cat >"$work/flood.py" <<'PY'
import math, socket, struct, sys, time
port, seconds, jets, sound, flood = int(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5] == "1"
# The peers: bound and never read, so that the game's sends go somewhere.
peers = []
for p in (jets, sound):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", p))
    peers.append(s)
def pad(b):
    b += b"\0"
    return b + b"\0" * (-len(b) % 4)
def xy(x, y):
    return pad(b"/mezrin/player1/xy") + pad(b",ff") + struct.pack(">ff", x, y)
garbage = [
    xy(float("nan"), 10.0), xy(float("inf"), -float("inf")), xy(1e30, -1e30), xy(3e38, -3e38),
    pad(b"/mezrin/player1/xy") + pad(b",s") + pad(b"x" * 900),
    pad(b"/mezrin/player1/xy") + pad(b"," + b"f" * 200) + struct.pack(">f", 1.0) * 200,
    pad(b"/mezrin/restart") + pad(b",i") + struct.pack(">i", 7),
    b"/mezrin/player1/xy\0\0",  # not a multiple of four
    pad(b"#bundle") + b"\0" * 8 + struct.pack(">i", 4000),
    bytes(range(256)) * 3,
]
tracker = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
tracker.bind(("127.0.0.1", 0))
stranger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
stranger.bind(("127.0.0.2", 0))
to = ("127.0.0.1", port)
start = time.monotonic()
tick = 0
while time.monotonic() - start < seconds:
    tick += 1
    try:
        # Every 20 ms the tracker: a position sweeping the area, every fifth
        # time a piece of garbage before it.
        if tick % 20 == 0:
            n = tick // 20
            if n % 5 == 0:
                tracker.sendto(garbage[n % len(garbage)], to)
            tracker.sendto(xy(128 + 100 * math.sin(n * 0.1), 128 + 100 * math.cos(n * 0.07)), to)
        # Every millisecond twenty from the stranger: five positions at one
        # place (the player must never be seen there) and fifteen of garbage.
        if flood:
            for j in range(20):
                stranger.sendto(xy(20.0, 230.0) if j % 4 == 0 else garbage[(tick + j) % len(garbage)], to)
    except OSError:
        pass
    time.sleep(max(0.0, start + tick / 1000.0 - time.monotonic()))
PY

# Passes per second and how many passes saw a new tracker position.
measure() {
  python3 - "$1" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
lines = lines[50:]  # the start-up's own passes
span = (lines[-1]["clock"] - lines[0]["clock"]) / 1000.0
moved = sum(1 for a, b in zip(lines, lines[1:]) if a["px"] != b["px"])
# The stranger's (20, 230) would put the player at x 2 * 20 - 128.
stranger = sum(1 for l in lines if l["px"] == -88)
print(f"{(len(lines) - 1) / span:.1f} {moved} {span * 50:.0f} {stranger}")
PY
}

run() {  # scene, flood 0/1
  python3 "$work/flood.py" "$listen" 5 "$jets" "$sound" "$2" &
  local feeder=$!
  sleep 0.3
  "$game" --headless --realtime --rate 100 --frames 350 --control installation --start-scene "$1" \
    --listen-port "$listen" --listen-address 127.0.0.1 --allow-sender 127.0.0.1 \
    --air-jet-port "$jets" --sound-port "$sound" --log-state "$work/state.jsonl" >/dev/null 2>"$work/err.txt" ||
    fail "scene $1, flood $2: exit code $? ($(tail -3 "$work/err.txt"))"
  kill "$feeder" 2>/dev/null
  wait "$feeder" 2>/dev/null
  measure "$work/state.jsonl"
}

# A busy machine slows either run on its own; a scene gets three tries, each
# a calm run and a flooded one side by side.
check() {  # scene
  local calm rate moved sent stranger
  read -r calm _ _ _ < <(run "$1" 0)
  read -r rate moved sent stranger < <(run "$1" 1)
  echo "scene $1: $calm passes/s without the flood, $rate with it; $moved new positions of about $sent sent"
  [ "$stranger" -eq 0 ] || fail "scene $1: the stranger's position was taken in $stranger passes"
  python3 -c "import sys; sys.exit(0 if $rate >= 0.9 * $calm else 1)" || {
    echo "scene $1: the flood slowed the game from $calm to $rate passes per second"
    return 1
  }
  [ "$moved" -ge $((sent * 6 / 10)) ] || {
    echo "scene $1: only $moved of about $sent positions were taken"
    return 1
  }
}
for scene in 1 2; do
  check "$scene" || check "$scene" || check "$scene" || fail "scene $scene: three tries failed"
done
echo "the tracker gets through a flood"
