#!/usr/bin/env bash
# Under a virtual X server the game opens its window, shows frames and quits
# on Escape with exit code 0, in a window and in full screen.
set -u
build=$1
game=$build/mezrin
work=$(mktemp -d)
gpid=""
trap 'kill $gpid $xpid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/out.log" ] && cat "$work/out.log"; exit 1; }

display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 50); do
  xdotool getmouselocation --display "$display" >/dev/null 2>&1 && break
  sleep 0.1
done

# Starts the game with the given settings and waits until its renderer has
# reported its output (the window is final from then on); sets wid.
start_game() {
  DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --trace "$@" >"$work/out.log" 2>&1 &
  gpid=$!
  for _ in $(seq 200); do
    grep -q "frame on a" "$work/out.log" && break
    kill -0 $gpid 2>/dev/null || fail "the game ended early"
    sleep 0.1
  done
  sleep 0.5
  wid=$(DISPLAY=$display xdotool search --name "MEZRIN by Brel/Kavuna" 2>/dev/null | tail -1)
  [ -n "$wid" ] || fail "no window titled 'MEZRIN by Brel/Kavuna' appeared"
}

# Presses Escape in the window; the game must end by itself with exit code 0.
quit_with_escape() {
  DISPLAY=$display xdotool windowfocus --sync "$wid" key Escape 2>/dev/null ||
    DISPLAY=$display xdotool key --window "$wid" Escape
  for _ in $(seq 50); do
    kill -0 $gpid 2>/dev/null || break
    sleep 0.1
  done
  kill -0 $gpid 2>/dev/null && fail "the game did not quit on Escape"
  wait $gpid
  rc=$?
  gpid=""
  [ $rc -eq 0 ] || fail "exit code $rc, expected 0"
}

start_game --window
DISPLAY=$display xdotool search --classname "MEZRIN by Brel/Kavuna" 2>/dev/null | grep -q . ||
  fail "the window's class name is not 'MEZRIN by Brel/Kavuna'"
DISPLAY=$display xdotool getwindowgeometry "$wid" | grep -q "Geometry: 800x600" || fail "window is not 800 x 600"
grep -q "display: 800 x 600 frame on a 800 x 600 output" "$work/out.log" ||
  fail "the renderer did not report an 800 x 600 output"
quit_with_escape

# Full screen by default: the frame is scaled onto the whole 1024 x 768 screen.
start_game
grep -q "display: 800 x 600 frame on a 1024 x 768 output" "$work/out.log" || fail "full screen did not take the whole screen"
quit_with_escape
# A windowed run recorded with --record replays headless to the same passes:
# the replay's state log equals the window's, line for line.
start_game --window --seed 5 --record "$work/rec.txt" --log-state "$work/window.jsonl"
sleep 4.5   # past the intro's fade-in
DISPLAY=$display xdotool windowfocus --sync "$wid" 2>/dev/null
DISPLAY=$display xdotool key --delay 120 space 1
DISPLAY=$display xdotool keydown Right
sleep 0.8
DISPLAY=$display xdotool keyup Right keydown Up
sleep 0.3
DISPLAY=$display xdotool keyup Up key 0 x
sleep 0.3
quit_with_escape
grep -q " clock " "$work/rec.txt" || fail "the recording carries no clock"
grep -q "key down 0x27" "$work/rec.txt" || fail "the recording lost the Right key"
"$game" --headless --seed 5 --input "$work/rec.txt" --log-state "$work/replay.jsonl" || fail "replay exited $?"
[ "$(wc -l <"$work/window.jsonl")" -gt 100 ] || fail "the windowed run logged too few passes"
grep -q '"scene":1' "$work/window.jsonl" || fail "the windowed run never reached level 1"
cmp "$work/window.jsonl" "$work/replay.jsonl" || {
  diff "$work/window.jsonl" "$work/replay.jsonl" | head -5; fail "the replay differs from the windowed run"; }
echo "window tests passed"
