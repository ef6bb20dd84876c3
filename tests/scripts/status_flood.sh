#!/usr/bin/env bash
# A flood of requests on the status page does not make the game miss passes:
# a real-time headless run of level 1 at 100 passes a second, once calm and
# once while four clients ask for the page, its figures, the screenshot and
# paths that do not exist as fast as they are answered (at most 20,000
# requests in 3 s, loopback). The pacer counts the passes it could not run in
# time; the flood may add at most 2 % of the run's passes to the calm run's.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
at_exit 'kill $flooder 2>/dev/null'
command -v python3 >/dev/null || fail "python3 is not installed (scripts/setup-deps --test installs it)"
passes=300
flooder=""

cat >"$work/flood.py" <<'PY'
import http.client, sys, threading, time
port, seconds, limit = int(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
paths = ["/status.json", "/screenshot.png", "/", "/nothing", "/status.json"]
count = [0]
lock = threading.Lock()
def client(n):
    end = time.monotonic() + seconds
    c = None
    i = n
    while time.monotonic() < end:
        with lock:
            if count[0] >= limit:
                return
            count[0] += 1
        try:
            if c is None:
                c = http.client.HTTPConnection("127.0.0.1", port, timeout=2)
            c.request("GET", paths[i % len(paths)])
            c.getresponse().read()
        except (OSError, http.client.HTTPException):
            c = None
            time.sleep(0.01)  # not up yet, or gone
        i += 1
threads = [threading.Thread(target=client, args=(n,)) for n in range(4)]
for t in threads: t.start()
for t in threads: t.join()
print(count[0])
PY

run() {  # flood 0/1; prints the passes missed (and the requests made)
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  if [ "$1" -eq 1 ]; then
    python3 "$work/flood.py" "$port" 3 20000 >"$work/requests.txt" &
    flooder=$!
  fi
  "$game" --headless --realtime --rate 100 --frames $passes --start-scene 1 --autoplay --trace \
    --status-http "127.0.0.1:$port" >/dev/null 2>"$work/err.txt" || fail "flood $1: exit code $? ($(tail -3 "$work/err.txt"))"
  local requests=0
  if [ "$1" -eq 1 ]; then
    wait "$flooder"
    flooder=""
    requests=$(cat "$work/requests.txt")
  fi
  local missed
  missed=$(sed -n 's/.*pacer: \([0-9]*\) passes missed in this run.*/\1/p' "$work/err.txt")
  echo "${missed:-0} $requests"
}

check() {
  local calm flooded requests
  read -r calm _ < <(run 0)
  read -r flooded requests < <(run 1)
  echo "passes missed: $calm calm, $flooded under $requests requests (of $passes passes)"
  [ "$requests" -ge 500 ] || fail "only $requests requests reached the page: no flood to measure"
  [ $((flooded - calm)) -le $((passes * 2 / 100)) ]
}
# A busy machine makes either run miss passes on its own: three tries.
check || check || check || fail "the flood made the game miss passes in three tries"
echo "the game keeps its passes through a flood of requests"
