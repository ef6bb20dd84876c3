#!/usr/bin/env bash
# Under a virtual X server the game opens its window, shows frames and quits
# on Escape with exit code 0, in a window and in full screen; full screen
# fills the screen with and without a window manager; a window never gets
# larger than the desktop; without a display the game says so and stops.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
gpid="" xpid="" wmpid=""
at_exit 'kill $gpid $wmpid $xpid 2>/dev/null'
fail() { echo "FAIL: $*"; [ -f "$work/out.log" ] && cat "$work/out.log"; exit 1; }

# Starts a virtual X server of the given size on a display nobody else uses
# (the server picks it); sets display.
start_x() {
  [ -n "$xpid" ] && { kill $xpid; wait $xpid 2>/dev/null; }
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xpid=$!
  for _ in $(seq 100); do
    if [ -s "$work/display" ]; then
      display=:$(head -1 "$work/display")
      DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && return
    fi
    kill -0 $xpid 2>/dev/null || break
    sleep 0.1
  done
  fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# A small window manager that carries out full-screen requests. Its only font
# is the one every X server has built in.
start_window_manager() {
  DISPLAY=$display evilwm -fn cursor >"$work/wm.log" 2>&1 &
  wmpid=$!
  sleep 0.5
  kill -0 $wmpid 2>/dev/null || { cat "$work/wm.log"; fail "the window manager did not start"; }
}

stop_window_manager() {
  kill $wmpid 2>/dev/null
  wait $wmpid 2>/dev/null
  wmpid=""
}

# Waits up to ten seconds for a line in the game's output.
wait_for_line() {
  for _ in $(seq 100); do
    grep -q "$1" "$work/out.log" && return 0
    sleep 0.1
  done
  return 1
}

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
  # The renderer reports before the window is shown; a busy machine takes a while to map it.
  wid=""
  for _ in $(seq 100); do
    wid=$(DISPLAY=$display xdotool search --onlyvisible --name "MEZRIN by Brel/Kavuna" 2>/dev/null | tail -1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window titled 'MEZRIN by Brel/Kavuna' appeared"
  sleep 0.5
}

# Checks the window's place and size on the screen: expect_geometry X,Y WxH.
expect_geometry() {
  local geometry
  geometry=$(DISPLAY=$display xdotool getwindowgeometry "$wid")
  echo "$geometry" | grep -q "Position: $1 " && echo "$geometry" | grep -q "Geometry: $2\$" ||
    fail "window at/size $(echo $geometry | tr '\n' ' '), expected $1 $2 ($3)"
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

start_x 1024x768
start_game --window
DISPLAY=$display xdotool search --classname "MEZRIN by Brel/Kavuna" 2>/dev/null | grep -q . ||
  fail "the window's class name is not 'MEZRIN by Brel/Kavuna'"
DISPLAY=$display xdotool getwindowgeometry "$wid" | grep -q "Geometry: 800x600" || fail "window is not 800 x 600"
grep -q "display: 800 x 600 frame on a 800 x 600 output" "$work/out.log" ||
  fail "the renderer did not report an 800 x 600 output"
quit_with_escape

# A missing audio device is said once, plainly, and the game plays on silent.
DISPLAY=$display SDL_AUDIODRIVER=no-such-driver "$game" --window --frames 40 >"$work/out.log" 2>&1 ||
  fail "a game without an audio device exited $?"
[ "$(grep -c "^mezrin: no audio device: SDL said .*; playing silent$" "$work/out.log")" -eq 1 ] ||
  fail "the missing audio device is not said exactly once"

# Full screen by default: the frame is scaled onto the whole screen, on a bare
# X server (a kiosk) and under a window manager alike.
start_x 1280x1024
for wm in none evilwm; do
  [ $wm = evilwm ] && start_window_manager
  start_game
  wait_for_line "display: 800 x 600 frame on a 1280 x 1024 output" ||
    fail "full screen did not take the whole screen ($wm)"
  expect_geometry 0,0 1280x1024 "full screen, window manager: $wm"
  quit_with_escape
done
stop_window_manager

# A window larger than the desktop shrinks to the largest scale that fits,
# says so, and sits in the middle of the screen.
start_game --window --scale 4
grep -q "mezrin: a 3200 x 2400 window (--scale 4) does not fit the 1280 x 1024 desktop; using --scale 1" \
  "$work/out.log" || fail "no note on the clamped scale"
expect_geometry 240,212 800x600 "--scale 4 on 1280 x 1024"
quit_with_escape

# Whole-number scaling on a screen smaller than the frame would crop it: the
# frame is fitted instead.
start_x 640x480
start_game --scaling integer
wait_for_line "frame on a 640 x 480 output (.*, nearest, fitted" || fail "--scaling integer cropped a small screen"
quit_with_escape

# No display at all: one line that says so, and a failure exit, not a game
# running unseen. A driver asked for by name is still taken.
for setting in "DISPLAY=" "DISPLAY=:1999"; do
  env -u WAYLAND_DISPLAY "$setting" SDL_AUDIODRIVER=dummy timeout 10 "$game" --frames 50 >"$work/out.log" 2>&1
  rc=$?
  [ $rc -ne 0 ] && [ $rc -ne 124 ] || fail "exit code $rc without a display ($setting)"
  grep -q "^mezrin: no display to show the game on" "$work/out.log" || fail "no message without a display ($setting)"
done
env -u WAYLAND_DISPLAY DISPLAY= SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 20 "$game" --frames 50 \
  >"$work/out.log" 2>&1 || fail "an offscreen driver asked for by name was refused ($?)"
env -u WAYLAND_DISPLAY DISPLAY=:1999 SDL_VIDEODRIVER=x11 timeout 10 "$game" >"$work/out.log" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "exit code $rc when video cannot start, expected 1"
grep -q "^mezrin: video could not start: SDL said: " "$work/out.log" || fail "SDL's reason is not shown"

start_x 1024x768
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
"$game" --headless --playdemo "$work/rec.txt" --log-state "$work/replay.jsonl" || fail "replay exited $?"
[ "$(wc -l <"$work/window.jsonl")" -gt 100 ] || fail "the windowed run logged too few passes"
grep -q '"scene":1' "$work/window.jsonl" || fail "the windowed run never reached level 1"
cmp "$work/window.jsonl" "$work/replay.jsonl" || {
  diff "$work/window.jsonl" "$work/replay.jsonl" | head -5; fail "the replay differs from the windowed run"; }
echo "window tests passed"
