#!/usr/bin/env bash
# The status page's server during the committed demo's first 2,900 passes
# (the intro and level 1): every /status.json answered while it plays
# is valid JSON whose figures are those of the pass it names in the run's
# state log, the page and the screenshot are served, any other path (a
# traversal too), any other method, get 404 or 405 with no file touched by
# any of the game's threads (strace watching), and the state lines are the
# committed ones: serving the page changes nothing of the game.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
at_exit 'kill $tracer $game_pid 2>/dev/null'
command -v python3 >/dev/null || fail "python3 is not installed (scripts/setup-deps --test installs it)"
command -v strace >/dev/null || fail "strace is not installed (scripts/setup-deps --test installs it)"
demos=$source/tests/demos
# The replay must outlast the client's refusals and its tracer (about a
# second): 2,000 passes on one render thread now take under a second, and
# on a loaded machine some runs gave no answer during the replay at all.
# The demo's intro and level 1 are its first 3,000 passes.
passes=2900
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# A file beside the game that no request may ever reach.
echo "the exhibitor's notes" >"$work/notes.txt"
cd "$work" || fail "no scratch folder"
"$game" --headless --render-threads 1 --playdemo "$demos/regression.demo" --frames $passes \
  --log-state "$work/replay.jsonl" --status-http "127.0.0.1:$port" 2>"$work/err.txt" &
game_pid=$!
tracer=""

cat >"$work/client.py" <<'PY'
import http.client, json, os, socket, subprocess, sys, time
port, work, pid = int(sys.argv[1]), sys.argv[2], sys.argv[3]

def ask(method, path, body=None):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    c.request(method, path, body=body)
    r = c.getresponse()
    data = r.read()
    c.close()
    return r.status, r.getheader("Content-Type"), r.getheader("Allow"), data

def fail(text):
    print("FAIL:", text)
    sys.exit(1)

deadline = time.monotonic() + 30
while True:
    try:
        status, _, _, data = ask("GET", "/status.json")
        answer = json.loads(data)
        # A headless run finishes loading the other scenes by the end of its
        # first pass; only after that may no file be touched.
        if status == 200 and answer["published"] and answer["pass"] >= 10:
            break
    except OSError:
        pass
    if time.monotonic() > deadline:
        fail("the status page never answered")
    time.sleep(0.01)

# Everything that must be refused, with a tracer on every thread of the game.
trace = os.path.join(work, "strace.txt")
tracer = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=%file,accept,accept4", "-p", pid, "-o", trace])
time.sleep(0.4)
refused = [
    ("GET", "/notes.txt", 404), ("GET", "/../notes.txt", 404), ("GET", "/%2e%2e/notes.txt", 404),
    ("GET", "/..%2fnotes.txt", 404), ("GET", "/../../../../etc/passwd", 404), ("GET", "/data/coltab.dat", 404),
    ("GET", "/index.html", 404), ("GET", "/status.json/", 404), ("HEAD", "/notes.txt", 404),
    ("POST", "/", 405), ("POST", "/status.json", 405), ("PUT", "/notes.txt", 405), ("DELETE", "/", 405),
]
for method, path, expected in refused:
    status, _, allow, data = ask(method, path, b"scene=2" if method in ("POST", "PUT") else None)
    if status != expected:
        fail(f"{method} {path}: {status}, not {expected}")
    if b"exhibitor" in data or b"root:" in data:
        fail(f"{method} {path}: a file's contents came back")
    if expected == 405 and allow != "GET, HEAD":
        fail(f"{method} {path}: Allow is {allow}")
for path, kind, start in (("/", "text/html; charset=utf-8", b"<!doctype html>"),
                          ("/screenshot.png", "image/png", b"\x89PNG\r\n\x1a\n")):
    status, content, _, data = ask("GET", path)
    if status != 200 or content != kind or not data.startswith(start):
        fail(f"GET {path}: {status} {content} {data[:16]!r}")
time.sleep(0.2)
tracer.terminate()
tracer.wait()
lines = open(trace).read().splitlines()
if not any("accept" in l for l in lines):
    fail("strace saw none of the requests: " + " / ".join(lines[:3]))
touched = [l for l in lines if "accept" not in l and "resumed" not in l]
if touched:
    fail("the game touched files while it answered: " + " / ".join(touched[:3]))
print(f"{len(refused)} requests refused, none touching a file ({len(lines)} calls traced)")

# Then every answer it gives until the replay ends.
with open(os.path.join(work, "answers.jsonl"), "w") as out:
    while True:
        try:
            status, _, _, data = ask("GET", "/status.json")
        except OSError:
            break
        if status != 200:
            fail(f"/status.json: {status}")
        out.write(json.dumps(json.loads(data)) + "\n")
PY
python3 "$work/client.py" "$port" "$work" "$game_pid" || fail "the status page's answers (above)"
wait "$game_pid" || fail "the replay exited $?: $(head -3 "$work/err.txt")"
game_pid=""

# The game played as committed, every 25th pass as the committed log has it.
python3 - "$work/replay.jsonl" $passes >"$work/every25.jsonl" <<'PY'
import json, sys
for line in open(sys.argv[1]):
    if json.loads(line)["pass"] % 25 == 0:
        sys.stdout.write(line)
PY
head -n $((passes / 25)) "$demos/regression.jsonl" | cmp -s - "$work/every25.jsonl" ||
  fail "with the status page served the replay differs from the committed state lines"

python3 - "$work/replay.jsonl" "$work/answers.jsonl" <<'PY' || fail "the answers do not match the replay (above)"
import json, sys
states = {}
scene_since, last_scene = 0, None
for line in open(sys.argv[1]):
    s = json.loads(line)
    if s["scene"] != last_scene:
        scene_since, last_scene = s["clock"], s["scene"]
    s["scene_since"] = scene_since
    states[s["pass"]] = s
answers = [json.loads(l) for l in open(sys.argv[2])]
if len(answers) < 10:
    print(f"FAIL: only {len(answers)} answers during the replay")
    sys.exit(1)
scenes = set()
for a in answers:
    s = states[a["pass"]]
    expected = {
        "scene": s["scene"], "rate_set": 100, "tracker": -1, "tracker_heard": 1, "sound_peer": "up",
        "air_jets": "up", "stalls": 0, "pack_warnings": 0, "control": "keyboard", "position_from": "player",
        "uptime_s": s["clock"] // 1000, "scene_s": (s["clock"] - s["scene_since"]) // 1000,
        "scene_name": ["intro", "level 1", "level 2"][s["scene"]],
        "rate": -1 if s["clock"] < 1000 else 100, "warnings": [],
    }
    for key, value in expected.items():
        if a[key] != value:
            print(f"FAIL: pass {a['pass']}: {key} is {a[key]!r}, the replay says {value!r}")
            sys.exit(1)
    for key, (x, y) in (("position", ("px", "py")), ("centre", ("cx", "cy"))):
        if abs(a[key][0] - s[x]) > 1 or abs(a[key][1] - s[y]) > 1:
            print(f"FAIL: pass {a['pass']}: {key} {a[key]}, the replay says {s[x]}, {s[y]}")
            sys.exit(1)
    if len(a["seconds"]) != s["clock"] // 1000 or any(p != 100 for p, _ in a["seconds"]):
        print(f"FAIL: pass {a['pass']}: {len(a['seconds'])} seconds of rate at clock {s['clock']}: {a['seconds'][:3]}")
        sys.exit(1)
    scenes.add(s["scene"])
print(f"{len(answers)} answers, passes {answers[0]['pass']} to {answers[-1]['pass']}, scenes {sorted(scenes)}")
PY

# A port another program holds: the game plays on without its page and says
# so; an address that is not one stops it before it starts.
held=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); open(sys.argv[2], "w").close(); time.sleep(20)' \
  "$held" "$work/held" &
holder=$!
at_exit 'kill $holder 2>/dev/null'
for _ in $(seq 100); do
  [ -e "$work/held" ] && break
  sleep 0.05
done
"$game" --headless --frames 5 --status-http "127.0.0.1:$held" 2>"$work/held.err" ||
  fail "with the page's port taken the game exited $?: $(cat "$work/held.err")"
grep -q "mezrin: the status page cannot listen on 127.0.0.1:$held (Address already in use); the game runs without it" \
  "$work/held.err" || fail "a taken port was not told: $(cat "$work/held.err")"
"$game" --headless --frames 5 --status-http "localhost:8080" 2>"$work/bad.err"
[ $? -eq 64 ] || fail "--status-http localhost:8080 did not stop the game with 64"
grep -q "takes ADDR:PORT" "$work/bad.err" || fail "a bad address was not told: $(cat "$work/bad.err")"
echo "the status page answers as the game plays"
