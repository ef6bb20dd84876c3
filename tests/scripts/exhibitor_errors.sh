#!/usr/bin/env bash
# Mistakes an exhibitor makes while setting up: each one stops the game before
# anything starts, with exit code 64 and one line on standard error that says
# what is wrong.
set -u
build=$1
game=$build/mezrin
work=$(mktemp -d)
holder=""
trap 'kill $holder 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A UDP port held by another program for the whole script.
taken=$((20000 + (RANDOM * 7 + $$) % 40000))
python3 -c "
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('0.0.0.0', $taken))
print('bound', flush=True)
time.sleep(120)" >"$work/holder.txt" &
holder=$!
for _ in $(seq 50); do grep -q bound "$work/holder.txt" && break; sleep 0.1; done
grep -q bound "$work/holder.txt" || fail "could not hold a port for the test"
free=$((taken + 1))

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

echo "exhibitor errors: ok"
