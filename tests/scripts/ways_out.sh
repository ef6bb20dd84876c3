#!/usr/bin/env bash
# Every way the game ends leaves the installation safe. Each signal that
# would end it ends it as a closed window does: the air jets' last word is
# "off", the output files are complete, and the exit status is 128 + the
# signal. SIGPIPE is ignored. A crash still dies by its signal, but the
# jets are switched off first. At shutdown the links are closed in order
# while the trace still works (the sanitised build reports a trace from the
# exit handlers as a use after free).
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
receiver=""
at_exit 'kill $receiver 2>/dev/null'
read -r port jets sound < <(python3 "$source/tests/scripts/free_ports.py" 3)
net=(--control installation --listen-port "$port" --air-jet-port "$jets" --sound-port "$sound")

# Level 1 in installation mode drops whole frames of the scope's cues when
# nothing reads them as fast as it sends: the closing sound link says so,
# before the tracker's port says goodbye, and once.
"$game" --headless --start-scene 1 --frames 300 --trace "${net[@]}" >/dev/null 2>"$work/err.txt" ||
  fail "installation mode with --trace: exit code $?: $(grep -m3 -A3 ERROR "$work/err.txt")"
summary=$(grep -n "UdpBatchSender->Close: .* frames of coordinate cues dropped in all" "$work/err.txt" | cut -d: -f1)
bye=$(grep -n "UDPListener->listen: bye" "$work/err.txt" | cut -d: -f1)
[ -n "$summary" ] || fail "the sound link did not say what it dropped: $(tail -5 "$work/err.txt")"
[ "$(echo "$bye" | wc -l)" -eq 1 ] && [ "$summary" -lt "$bye" ] ||
  fail "the links were not closed in order at shutdown (dropped-summary line $summary, bye lines $bye)"

# The air-jet controller: every datagram, one line each ("ADDRESS VALUE").
python3 -c "
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('127.0.0.1', $jets))
s.settimeout(120)
with open('$work/jets.txt', 'w') as out:
    print('bound', file=out, flush=True)
    try:
        while True:
            d = s.recv(1500)
            out.write('%s %d\\n' % (d[:d.index(b'\\0')].decode('latin1'), int.from_bytes(d[-4:], 'big', signed=True)))
            out.flush()
    except socket.timeout:
        pass" &
receiver=$!
for _ in $(seq 50); do grep -q bound "$work/jets.txt" 2>/dev/null && break; sleep 0.1; done
grep -q bound "$work/jets.txt" || fail "no air-jet controller for the test"
jets_off() { grep -c "^/mezrin/player1/pneu[1-4] 0$" "$work/jets.txt"; }

# run_until SIGNAL: level 2 in installation mode with the autopilot (its hits
# switch jets on), a state log and a WAV, given SIGNAL once it has run a moment.
run_until() {
  rm -f "$work/sig.jsonl" "$work/sig.wav"
  "$game" --headless --realtime --start-scene 2 --autoplay "${net[@]}" --log-state "$work/sig.jsonl" \
    --audio-out "$work/sig.wav" >/dev/null 2>"$work/err.txt" &
  local pid=$!
  for _ in $(seq 200); do [ -s "$work/sig.jsonl" ] && break; sleep 0.05; done
  sleep 0.3
  kill -s "$1" $pid
  wait $pid
}
sanitised=false
grep -q 'fsanitize' "$build/CMakeCache.txt" 2>/dev/null && sanitised=true
stops="HUP INT QUIT TERM USR1 USR2 ALRM VTALRM PROF XCPU XFSZ IO PWR STKFLT RTMIN RTMAX"
crashes="SEGV BUS FPE ILL ABRT SYS"
# The sanitised build starts slowly: a few of each kind.
$sanitised && stops="HUP QUIT TERM USR1" && crashes="SEGV ABRT"
for signal in $stops; do
  before=$(jets_off)
  run_until "$signal"
  rc=$?
  number=$(kill -l "$signal")
  [ $rc -eq $((128 + number)) ] || fail "SIG$signal: exit code $rc, expected $((128 + number)): $(tail -3 "$work/err.txt")"
  grep -q "^mezrin: ended by signal $number " "$work/err.txt" || fail "SIG$signal was not said: $(cat "$work/err.txt")"
  tail -c 1 "$work/sig.jsonl" | od -c | grep -q '\\n' || fail "SIG$signal: the state log's last line is cut"
  size=$(stat -c %s "$work/sig.wav")
  header=$(od -An -tu4 -j40 -N4 "$work/sig.wav" | tr -d ' ')
  [ "$size" -gt 44 ] && [ "$header" -eq $((size - 44)) ] || fail "SIG$signal: the WAV header was not completed"
  sleep 0.2
  [ $(($(jets_off) - before)) -eq 4 ] || fail "SIG$signal: the four jets were not switched off"
done
for signal in $crashes; do
  before=$(jets_off)
  run_until "$signal"
  rc=$?
  number=$(kill -l "$signal")
  # Under the sanitisers their own report ends some crashes, with exit code 1.
  [ $rc -eq $((128 + number)) ] || { $sanitised && [ $rc -eq 1 ]; } ||
    fail "SIG$signal: exit code $rc, expected death by the signal ($((128 + number)))"
  sleep 0.2
  [ $(($(jets_off) - before)) -eq 4 ] || fail "SIG$signal: the crash left the jets as they were"
done
# The last word of every jet is "off".
for jet in 1 2 3 4; do
  [ "$(grep "^/mezrin/player1/pneu$jet " "$work/jets.txt" | tail -1)" = "/mezrin/player1/pneu$jet 0" ] ||
    fail "jet $jet was left blowing"
done
# SIGPIPE is a socket's matter: the game plays on, and ends at the next signal.
"$game" --headless --realtime --frames 300 "${net[@]}" --log-state "$work/pipe.jsonl" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 200); do [ -s "$work/pipe.jsonl" ] && break; sleep 0.05; done
kill -s PIPE $pid
sleep 0.3
kill -0 $pid 2>/dev/null || fail "SIGPIPE ended the game"
wait $pid
[ $? -eq 0 ] || fail "a run given SIGPIPE did not end normally"
echo "ways out: ok"
