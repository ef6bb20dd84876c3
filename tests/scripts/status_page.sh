#!/usr/bin/env bash
# The status page as a technician's phone shows it: a headless game in
# installation mode, its two peers listening, fed by mezrin-osc track on
# loopback (a calibration, a restart into level 1, a visitor walking loops);
# headless Chromium loads the page at a phone's width and runs its script:
# the scene, the tracker's dot and trail, the peers, the rate and today's
# visits (one playing: the tracker's restart began it) are drawn from /status.json, and /status.json agrees
# with the status answer over OSC. The page's picture is kept in the scratch
# folder, or in STATUS_PAGE_SCREENSHOT when that names a file (the one in
# docs/screenshots/ is made so).
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
at_exit 'kill $track_pid $game_pid $peers_pid 2>/dev/null'
tool=$build/tools/mezrin-osc/mezrin-osc
browser=$(command -v chromium || command -v chromium-browser) ||
  fail "chromium is not installed (scripts/setup-deps --test installs it)"
command -v python3 >/dev/null || fail "python3 is not installed (scripts/setup-deps --test installs it)"

read -r listen jets sound http < <(python3 -c '
import socket
s = [socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(3)] + [socket.socket()]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
# The peers: bound and never read, so that the game's sends are taken.
python3 -c '
import socket, sys, time
s = [socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(2)]
for x, p in zip(s, sys.argv[1:3]): x.bind(("127.0.0.1", int(p)))
open(sys.argv[3], "w").close()
time.sleep(60)' "$jets" "$sound" "$work/peers-up" &
peers_pid=$!
for _ in $(seq 100); do
  [ -e "$work/peers-up" ] && break
  sleep 0.05
done
"$game" --headless --realtime --control installation --listen-port "$listen" --listen-address 127.0.0.1 \
  --air-jet-port "$jets" --sound-port "$sound" --frames 3000 --status-http "127.0.0.1:$http" 2>"$work/game.err" &
game_pid=$!

# A visitor: into level 1, calibrated standing a little right of the middle
# (the whole calibration long; a restart would forget it), then walking loops.
python3 - >"$work/path" <<'PY'
import math
print("restart 1")
print("wait 100")
print("calibrate")
for _ in range(106):  # the calibration's 5 s
    print("150 140\nwait 50")
for i in range(1200):
    a = i / 25.0
    print("%d %d\nwait 20" % (150 + 80 * math.sin(a), 140 + 60 * math.sin(2 * a)))
PY
sleep 0.5
"$tool" track 127.0.0.1 "$listen" --path "$work/path" >/dev/null 2>&1 &
track_pid=$!
sleep 7

ask() { python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())' "$1"; }
# The same figures both ways; the rate and the tracker's silence may move
# between the two questions, and a busy machine may add to the counts.
agreed=0
for _ in 1 2 3; do
  "$tool" status 127.0.0.1 "$listen" >"$work/osc.txt" || fail "no status answer over OSC: $(cat "$work/game.err")"
  ask "http://127.0.0.1:$http/status.json" >"$work/status.json" || fail "no /status.json: $(cat "$work/game.err")"
  if python3 - "$work/osc.txt" "$work/status.json" <<'PY'; then
import json, sys
pairs = dict(p.split("=", 1) for p in open(sys.argv[1]).read().split())
page = json.load(open(sys.argv[2]))
# Counts only grow, and the page was asked second.
counts = ("sound_refused", "air_jets_refused", "cue_frames_dropped", "stalls")
differ = [(k, v, page.get(k)) for k, v in pairs.items()
          if k not in ("rate", "tracker") + counts and str(page.get(k)) != v or k in counts and page.get(k) < int(v)]
if len(pairs) != 12 or differ:
    print("OSC and JSON differ:", differ or pairs)
    sys.exit(1)
PY
    agreed=1
    break
  fi
done
[ $agreed -eq 1 ] || fail "the status answer and /status.json do not agree"

shot() {  # file, then Chromium's own arguments
  local file=$1
  shift
  timeout 60 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/chromium" \
    --window-size=412,1880 --virtual-time-budget=3000 "$@" "http://127.0.0.1:$http/" >"$file" 2>>"$work/chromium.err"
}
shot "$work/page.html" --dump-dom || fail "chromium could not load the page: $(tail -3 "$work/chromium.err")"
python3 - "$work/page.html" <<'PY' || fail "the page's script did not draw the figures (above)"
import re, sys
dom = open(sys.argv[1]).read()
def text(id):
    m = re.search(r'id="%s"[^>]*>(.*?)</' % id, dom, re.S)
    return m.group(1) if m else ""
checks = [
    ("the scene", text("scene") == "level 1"),
    ("the tracker's title", text("fieldTitle") == "Tracker"),
    ("the tracker heard", "last position 0 s ago" in text("fieldNote")),
    ("the calibration centre", "centre 150, 140" in text("fieldNote")),
    ("the dot", re.search(r'<svg id="field".*<circle ', dom, re.S) is not None),
    ("the trail", len(re.findall(r'stroke="#58a6ff" stroke-width="2.5"', dom)) >= 10),
    ("the rate", re.search(r"\d+ /s", text("rate")) is not None),
    ("the peers up", re.search(r'id="peers">.*?</table>', dom, re.S).group(0).count('class="good">up<') == 2),
    ("today's visits", re.search(r"\d+</span> <span class=\"dim\">visits ended today \u00b7 one playing now", dom) is not None),
    ("the visits' hours", len(re.findall(r'<rect x="[0-9.]+" y="[0-9.]+" width="23"', dom)) == 24),
    ("the pack", "no warnings" in dom),
    ("the version", re.search(r"\d+\.\d+\.\d+", text("version")) is not None),
]
bad = [name for name, ok in checks if not ok]
if bad:
    print("not drawn:", ", ".join(bad))
    sys.exit(1)
PY
picture=${STATUS_PAGE_SCREENSHOT:-$work/page.png}
shot /dev/null --screenshot="$picture" || fail "chromium took no screenshot: $(tail -3 "$work/chromium.err")"
[ -s "$picture" ] || fail "chromium wrote no picture"
echo "the page draws the game's figures ($picture)"
