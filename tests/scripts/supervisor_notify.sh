#!/usr/bin/env bash
# Under a systemd unit the game says READY=1 once its first frame is shown,
# feeds the watchdog (WATCHDOG=1) from its main loop at a quarter of the
# interval, falls silent while the loop is stopped (SIGSTOP), and says
# STOPPING=1 when it ends. The test holds the notify socket itself.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"

python3 - "$game" "$work" <<'PY' || exit 1
import os, signal, socket, struct, subprocess, sys, time
game, work = sys.argv[1], sys.argv[2]
path = os.path.join(work, "notify")
sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
sock.bind(path)
# Each message is timed by the kernel as the game sends it: on a busy machine
# this check wakes late to read, and its own lateness is not the game's.
SO_TIMESTAMPNS = getattr(socket, "SO_TIMESTAMPNS", 35)
sock.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
def receive():
    data, ancillary, _, _ = sock.recvmsg(4096, 64)
    for level, kind, value in ancillary:
        if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS:
            seconds, nanoseconds = struct.unpack("qq", value[:16])
            return seconds + nanoseconds / 1e9 - start, data.decode()
    print("FAIL: a message came without the time it was sent"); proc.kill(); sys.exit(1)
env = dict(os.environ, NOTIFY_SOCKET=path, WATCHDOG_USEC="200000")
env.pop("WATCHDOG_PID", None)
proc = subprocess.Popen([game, "--headless", "--realtime", "--frames", "500"], env=env,
                        stderr=open(os.path.join(work, "err.txt"), "w"))
got = []  # (seconds since start when sent, message)
# The kernel's times are the wall clock's.
start = time.time()
stopped_at = resumed_at = None
sock.settimeout(0.05)
while True:
    now = time.time() - start
    if stopped_at is None and any(m == "READY=1" for _, m in got) and now > 1.5:
        proc.send_signal(signal.SIGSTOP); stopped_at = time.time() - start
    if stopped_at is not None and resumed_at is None and now > stopped_at + 1.0:
        resumed_at = time.time() - start; proc.send_signal(signal.SIGCONT)
    try:
        got.append(receive())
    except socket.timeout:
        pass
    if proc.poll() is not None:
        sock.settimeout(0.2)
        try:
            while True: got.append(receive())
        except socket.timeout:
            break
    if now > 30:
        proc.kill(); print("FAIL: the game did not end"); sys.exit(1)
def fail(why):
    print("FAIL:", why); print("messages:", got[:8], "...", got[-4:]); sys.exit(1)
if proc.returncode != 0: fail("the game ended with %d: %s" % (proc.returncode, open(os.path.join(work, "err.txt")).read()))
messages = [m for _, m in got]
if not messages or messages[0] != "READY=1": fail("the first message is not READY=1")
if messages[-1] != "STOPPING=1": fail("the last message is not STOPPING=1")
feeds = [t for t, m in got if m == "WATCHDOG=1"]
# Five seconds of passes less the second stopped, a feed every 50 ms: some 80.
if len(feeds) < 40: fail("only %d watchdog feeds in five seconds at 200 ms" % len(feeds))
if stopped_at is None or resumed_at is None: fail("the game was never stopped")
during = [t for t in feeds if stopped_at + 0.1 < t < resumed_at]
if during: fail("the watchdog was fed while the loop was stopped (%d feeds)" % len(during))
after = [t for t in feeds if t > resumed_at]
if not after: fail("the watchdog was not fed again after the loop went on")
gaps = [b - a for a, b in zip(feeds, feeds[1:]) if not (a < resumed_at < b)]
if max(gaps) > 0.2: fail("a gap of %.0f ms between feeds, the whole interval" % (max(gaps) * 1000))
print("ready, %d feeds, none while stopped, stopping told" % len(feeds))
PY
# Without a unit the game tells nobody and plays as ever.
NOTIFY_SOCKET= "$build/mezrin" --headless --frames 20 2>"$work/err.txt" || fail "without a unit: exit $?"
[ ! -s "$work/err.txt" ] || fail "without a unit the game said: $(cat "$work/err.txt")"
echo "the supervisor is told readiness, fed and told of the end"
