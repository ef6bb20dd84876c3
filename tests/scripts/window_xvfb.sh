#!/usr/bin/env bash
# Under a virtual X server the game opens its window, shows frames and quits
# on Escape with exit code 0.
set -u
build=$1
game=$build/mezrin
work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT

display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 50); do
  xdotool getmouselocation --display "$display" >/dev/null 2>&1 && break
  sleep 0.1
done

DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --window --trace >"$work/out.log" 2>&1 &
gpid=$!
# The window is final once the renderer reports its output.
for _ in $(seq 200); do
  grep -q "frame on a" "$work/out.log" && break
  sleep 0.1
done
sleep 0.5
wid=$(DISPLAY=$display xdotool search --name "MEZRIN by Brel/Kavuna" 2>/dev/null | tail -1)
if [ -z "$wid" ]; then
  echo "no window titled 'MEZRIN by Brel/Kavuna' appeared"; cat "$work/out.log"; kill $gpid; exit 1
fi
DISPLAY=$display xdotool search --classname "MEZRIN by Brel/Kavuna" 2>/dev/null | grep -q . || {
  echo "the window's class name is not 'MEZRIN by Brel/Kavuna'"; kill $gpid; exit 1; }
sleep 1
geometry=$(DISPLAY=$display xdotool getwindowgeometry "$wid")
echo "$geometry"
echo "$geometry" | grep -q "Geometry: 800x600" || { echo "window is not 800 x 600"; kill $gpid; exit 1; }
grep -q "display: 800 x 600 frame on a 800 x 600 output" "$work/out.log" || {
  echo "the renderer did not report its output size"; cat "$work/out.log"; kill $gpid; exit 1; }

DISPLAY=$display xdotool windowfocus --sync "$wid" key Escape 2>/dev/null || \
  DISPLAY=$display xdotool key --window "$wid" Escape
for _ in $(seq 50); do
  kill -0 $gpid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $gpid 2>/dev/null; then
  echo "the game did not quit on Escape"; kill $gpid; cat "$work/out.log"; exit 1
fi
wait $gpid
rc=$?
[ $rc -eq 0 ] || { echo "exit code $rc, expected 0"; cat "$work/out.log"; exit 1; }
echo "window test passed"

# Full screen by default: the frame is scaled onto the whole 1024 x 768 screen.
DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --trace >"$work/full.log" 2>&1 &
gpid=$!
for _ in $(seq 200); do
  grep -q "frame on a" "$work/full.log" && break
  sleep 0.1
done
grep -q "display: 800 x 600 frame on a 1024 x 768 output" "$work/full.log" || {
  echo "full screen did not take the whole screen:"; cat "$work/full.log"; kill $gpid; exit 1; }
sleep 0.5
wid=$(DISPLAY=$display xdotool search --name "MEZRIN by Brel/Kavuna" 2>/dev/null | tail -1)
DISPLAY=$display xdotool windowfocus --sync "$wid" key Escape 2>/dev/null || \
  DISPLAY=$display xdotool key --window "$wid" Escape
for _ in $(seq 50); do
  kill -0 $gpid 2>/dev/null || break
  sleep 0.1
done
kill -0 $gpid 2>/dev/null && { echo "full-screen game did not quit on Escape"; kill $gpid; exit 1; }
wait $gpid || { echo "full-screen exit code $?"; exit 1; }
echo "full-screen test passed"
