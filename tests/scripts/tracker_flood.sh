#!/usr/bin/env bash
# A flood on the tracker's port in installation mode, during level 1 and level
# 2: while the tracker sends its 50 positions a second (with some garbage), a
# stranger floods the port at 20 kHz, positions at 5 kHz mixed with garbage
# (NaN, infinity, 1e30, huge strings, hundreds of arguments, bad sizes). With
# --allow-sender naming the tracker, the game keeps its pass rate (within 10 %
# of the same run with the flood sent to another port), takes the tracker's
# positions as they come and none of the stranger's.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
at_exit 'kill $(jobs -p) 2>/dev/null'
command -v python3 >/dev/null || { echo "python3 missing: skipped"; exit 0; }

# The game's listener, its two peers, and where the calm run's flood goes.
read -r listen jets sound decoy < <(python3 "$source/tests/scripts/free_ports.py" 4)

cat >"$work/flood.py" <<'PY'
import math, signal, socket, struct, sys, time
port, seconds, jets, sound, decoy = int(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
flood, report = sys.argv[6] == "1", sys.argv[7]
# The peers and the decoy: bound and never read, so that the game's sends and
# the calm run's flood go somewhere.
peers = []
for p in (jets, sound, decoy):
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
# The calm run floods the decoy: the flood costs this program the same either
# way, and on a busy machine that cost is no part of the game's.
flooded = to if flood else ("127.0.0.1", decoy)
start = time.monotonic()
slot = -1
positions = 0
# What the system dropped at the game's socket for a full buffer, looked at
# while the game runs: those of the tracker's positions the game never saw.
local = ":%04X" % port
dropped = 0
def look_at_drops():
    global dropped
    with open("/proc/net/udp") as sockets:
        for fields in (line.split() for line in sockets):
            if fields[1].endswith(local):
                dropped = int(fields[-1])
# The tracker's positions a second as sent (on a busy machine this loop falls
# behind), and the drops.
def tell_rate(*_):
    with open(report, "w") as out:
        out.write("%.2f %d\n" % (positions / (time.monotonic() - start), dropped))
    sys.exit(0)
signal.signal(signal.SIGTERM, tell_rate)
while time.monotonic() - start < seconds:
    # The millisecond it is: held up, both senders go on from the moment and
    # send nothing of what they missed, as a tracker does (a burst of the
    # stranger's on top of its rate would overflow the game's socket buffer
    # whatever the game did).
    tick = int((time.monotonic() - start) * 1000)
    try:
        # Every 20 ms the tracker: a position sweeping the area, every fifth
        # time a piece of garbage before it.
        n = tick // 20
        if n != slot:
            slot = n
            if n % 5 == 0:
                tracker.sendto(garbage[n % len(garbage)], to)
            tracker.sendto(xy(128 + 100 * math.sin(n * 0.1), 128 + 100 * math.cos(n * 0.07)), to)
            positions += 1
            if n % 5 == 0:
                look_at_drops()
        # Every millisecond twenty from the stranger: five positions at one
        # place (the player must never be seen there) and fifteen of garbage.
        for j in range(20):
            stranger.sendto(xy(20.0, 230.0) if j % 4 == 0 else garbage[(tick + j) % len(garbage)], flooded)
    except OSError:
        pass
    time.sleep(max(0.0, start + (tick + 1) / 1000.0 - time.monotonic()))
tell_rate()
PY

# Passes per second, how many passes saw a new tracker position and how many
# positions the tracker sent meanwhile.
measure() {  # state log, the tracker's positions a second
  python3 - "$1" "$2" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
lines = lines[50:]  # the start-up's own passes
span = (lines[-1]["clock"] - lines[0]["clock"]) / 1000.0
moved = sum(1 for a, b in zip(lines, lines[1:]) if a["px"] != b["px"])
# The stranger's (20, 230) would put the player at x 2 * 20 - 128.
stranger = sum(1 for l in lines if l["px"] == -88)
print(f"{(len(lines) - 1) / span:.1f} {moved} {span * float(sys.argv[2]):.0f} {stranger}")
PY
}

run() {  # scene, flood 0/1
  rm -f "$work/tracker-rate"
  python3 "$work/flood.py" "$listen" 5 "$jets" "$sound" "$decoy" "$2" "$work/tracker-rate" &
  local feeder=$!
  sleep 0.3
  "$game" --headless --realtime --rate 100 --frames 350 --control installation --start-scene "$1" \
    --listen-port "$listen" --listen-address 127.0.0.1 --allow-sender 127.0.0.1 \
    --air-jet-port "$jets" --sound-port "$sound" --log-state "$work/state.jsonl" >/dev/null 2>"$work/err.txt" ||
    fail "scene $1, flood $2: exit code $? ($(tail -3 "$work/err.txt"))"
  kill "$feeder" 2>/dev/null
  wait "$feeder" 2>/dev/null
  [ -s "$work/tracker-rate" ] || fail "scene $1, flood $2: the tracker did not say how often it sent"
  local tracker_rate dropped
  read -r tracker_rate dropped <"$work/tracker-rate"
  echo "$(measure "$work/state.jsonl" "$tracker_rate") $dropped"
}

# A busy machine slows either run on its own; a scene gets three tries, each
# a calm run and a flooded one side by side.
check() {  # scene
  local calm rate moved sent stranger dropped
  read -r calm _ _ _ _ < <(run "$1" 0)
  read -r rate moved sent stranger dropped < <(run "$1" 1)
  echo "scene $1: $calm passes/s with the flood on another port, $rate on the tracker's; $moved new positions of" \
    "about $sent sent; $dropped datagrams dropped by the system for a full buffer"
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
