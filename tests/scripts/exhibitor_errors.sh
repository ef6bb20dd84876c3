#!/usr/bin/env bash
# Mistakes an exhibitor makes while setting up: each one stops the game before
# anything starts, with exit code 64 and one line on standard error that says
# what is wrong. Config files as people write them, output files that cannot
# be written, and the data tool's messages.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
holder=""
at_exit 'kill $holder 2>/dev/null'

# A UDP port held by another program for the whole script.
read -r taken free jets < <(python3 "$source/tests/scripts/free_ports.py" 3)
python3 -c "
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('0.0.0.0', $taken))
print('bound', flush=True)
time.sleep(120)" >"$work/holder.txt" &
holder=$!
for _ in $(seq 50); do grep -q bound "$work/holder.txt" && break; sleep 0.1; done
grep -q bound "$work/holder.txt" || fail "could not hold a port for the test"

# expect_refused "EXPECTED LINE START" SETTINGS...
expect_refused() {
  local expected=$1
  shift
  timeout 20 "$game" --headless --frames 5 "$@" >"$work/out.txt" 2>"$work/err.txt"
  local rc=$?
  [ $rc -eq 64 ] || fail "exit code $rc, expected 64, for: $*"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "not one line on stderr for: $*: $(cat "$work/err.txt")"
  grep -qF "mezrin: $expected" "$work/err.txt" || fail "for: $*: expected '$expected', got: $(cat "$work/err.txt")"
}

net=(--control installation --listen-port "$free")
expect_refused "the tracker's port $taken is already in use" --control installation --listen-port "$taken"
expect_refused "--listen-address '192.0.2.7' is not an address of this machine" "${net[@]}" --listen-address 192.0.2.7
expect_refused "--listen-address 'eth0' is not an IPv4 address" "${net[@]}" --listen-address eth0
expect_refused "--allow-sender 'tracker.local' is not an IPv4 address" "${net[@]}" --allow-sender tracker.local
expect_refused "--air-jet-host 'no-such-host.invalid' does not resolve" "${net[@]}" --air-jet-host no-such-host.invalid
expect_refused "--sound-host 'no-such-host.invalid' does not resolve" "${net[@]}" --sound-host no-such-host.invalid
# Outside installation mode the network is left alone, so its settings are not checked.
"$game" --headless --frames 5 --listen-port "$taken" --sound-host no-such-host.invalid 2>"$work/err.txt" ||
  fail "network settings were checked outside installation mode"
"$game" --headless --frames 5 "${net[@]}" --listen-address 127.0.0.1 --allow-sender 127.0.0.1 2>"$work/err.txt" ||
  fail "good network settings were refused"

# Settings and the config file.
printf '\xef\xbb\xbfrate = 50  # the projector runs at 50 Hz\nframes = 3\n' >"$work/good.conf"
"$game" --headless --config "$work/good.conf" --log-state "$work/rate.jsonl" 2>"$work/err.txt" ||
  fail "a config file with a byte-order mark and a comment after a value was refused: $(cat "$work/err.txt")"
[ "$(wc -l <"$work/rate.jsonl")" -eq 3 ] || fail "the config file's frames = 3 was not applied"
sed -n 2p "$work/rate.jsonl" | grep -q '"clock":20,' || fail "the config file's rate = 50 was not applied"
printf 'rate = 5000\n' >"$work/bad.conf"
expect_refused "$work/bad.conf:1: setting 'rate' takes a whole number" --config "$work/bad.conf"
"$game" --headless --frames 2 --config "$work/bad.conf" --rate 50 2>"$work/err.txt" ||
  fail "the command line did not mend the config file's bad value: $(cat "$work/err.txt")"
expect_refused "config file $work is a folder, not a file" --config "$work"
expect_refused "--help takes no value" --help=foo
"$game" --version | grep -qE '^mezrin [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version does not print the version"

# Output files.
expect_refused "cannot write screenshot $work/no/such/folder/a.png" --screenshot "3:$work/no/such/folder/a.png"
expect_refused "cannot write sound output $work/no/such/folder/a.wav" --audio-out "$work/no/such/folder/a.wav"
expect_refused "cannot write state log $work/no/such/folder/a.jsonl" --log-state "$work/no/such/folder/a.jsonl"
expect_refused "--screenshot 5:$work/late.png comes after the run's last pass (4 with --frames 5)" \
  --screenshot "5:$work/late.png"
[ -e "$work/late.png" ] && fail "a refused screenshot left a file behind"
"$game" --headless --frames 4 --log-state - >"$work/stdout.jsonl" 2>"$work/err.txt" || fail "--log-state - failed"
[ "$(grep -c '^{"pass":' "$work/stdout.jsonl")" -eq 4 ] || fail "--log-state - did not write four lines to stdout"
HOME=$work "$game" --headless --frames 3 --screenshot '2:~/home.png' 2>"$work/err.txt" && [ -s "$work/home.png" ] ||
  fail "~ in a screenshot's path was not the home folder"

# The trace: the listener's every-pass chatter only with --trace all, and
# then an identical line at most once a second, with a count.
for level in on all; do
  started=$(date +%s%N)
  "$game" --headless --realtime --frames 250 --control installation --listen-port "$free" --air-jet-port "$jets" \
    --trace $level >/dev/null 2>"$work/trace-$level.txt" || fail "--trace $level exited $?"
  seconds=$((($(date +%s%N) - started) / 1000000000 + 1))
done
grep -q "Waiting for message" "$work/trace-on.txt" && fail "--trace shows the listener's every-pass wait"
grep -q "UDPListener->listen: Initializing socket" "$work/trace-on.txt" || fail "--trace lost the listener's start"
waits=$(grep -c "UDPListener->listen: Waiting for message" "$work/trace-all.txt")
# One at the start, then one a second at most, and the held-back count at the end.
[ "$waits" -ge 2 ] && [ "$waits" -le $((seconds + 2)) ] || fail "--trace all showed the wait $waits times in $seconds s"
grep -q "UDPListener->listen: Waiting for message\.\.\. ([0-9]* more since last shown)" "$work/trace-all.txt" ||
  fail "--trace all does not count the repeats it holds back"

# The data tool.
data=$build/tools/mezrin-data/mezrin-data
"$data" --help >"$work/out.txt" || fail "mezrin-data --help exited $?"
grep -q "^usage: mezrin-data build DIR" "$work/out.txt" || fail "mezrin-data --help does not print the usage"
"$data" check "$work/no-pack" >"$work/out.txt" 2>"$work/err.txt" && fail "checking a missing folder succeeded"
[ "$(cat "$work/out.txt" "$work/err.txt" | wc -l)" -eq 1 ] || fail "checking a missing folder is not one line"
grep -q "^mezrin-data: $work/no-pack is not a folder" "$work/err.txt" || fail "checking a missing folder: $(cat "$work/err.txt")"
touch "$work/a-file"
"$data" build "$work/a-file" 2>"$work/err.txt" && fail "building into a file succeeded"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "a failed build says its error more than once: $(cat "$work/err.txt")"
"$data" build "$work/pack" --depfile "$work/pack.d" "$work/pack.stamp" || fail "building with a depfile failed"
head -1 "$work/pack.d" | grep -qF "$work/pack.stamp:" || fail "the depfile does not name its target"
(cd "$work/pack" && find . -type f | sed "s|^\.|$work/pack|" | sort) >"$work/files.txt"
grep -o "$work/pack/[^ \\]*" "$work/pack.d" | sort >"$work/listed.txt"
cmp -s "$work/files.txt" "$work/listed.txt" || fail "the depfile does not list every file of the pack"
[ "$(wc -l <"$work/listed.txt")" -gt 40 ] || fail "the depfile lists too few files"

echo "exhibitor errors: ok"
