#!/usr/bin/env bash
# Every way the game ends leaves the installation safe: the links are closed
# in order while the trace still works (the sanitised build reports a trace
# from the exit handlers as a use after free).
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
port=$((20000 + (RANDOM * 7 + $$) % 40000))
net=(--control installation --listen-port "$port" --air-jet-port $((port + 1)) --sound-port $((port + 2)))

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
echo "ways out: ok"
