#!/usr/bin/env bash
# A windowed session under a virtual X server, with real input (keys, a scene
# key, mouse moves) and the attract loop handing the game back and forth,
# records itself; its demo replays headless and in a window to the same state
# lines and frame hashes, the window at the recorded pace.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
gpid=""
at_exit 'kill $gpid $xpid 2>/dev/null'
fail() { echo "FAIL: $*"; [ -f "$work/out.log" ] && grep -v "data file" "$work/out.log" | tail -20; exit 1; }

# The server picks a display nobody else uses: the checks run side by side.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
display=""
for _ in $(seq 100); do
  if [ -s "$work/display" ]; then
    display=:$(head -1 "$work/display")
    xdotool getmouselocation --display "$display" >/dev/null 2>&1 && break
  fi
  kill -0 $xpid 2>/dev/null || break
  sleep 0.1
done
[ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
x() { DISPLAY=$display xdotool "$@" 2>/dev/null; }

# Starts the game and waits until its renderer has reported its output; sets wid.
start_game() {
  DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --trace --window "$@" >"$work/out.log" 2>&1 &
  gpid=$!
  for _ in $(seq 200); do
    grep -q "frame on a" "$work/out.log" && break
    kill -0 $gpid 2>/dev/null || fail "the game ended early"
    sleep 0.1
  done
  wid=""
  for _ in $(seq 100); do
    wid=$(x search --name "MEZRIN by Brel/Kavuna" | tail -1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no game window appeared"
  x windowfocus --sync "$wid"
}

# Waits until the session's state log shows the pattern.
wait_for_state() {
  for _ in $(seq 300); do
    grep -q "$1" "$work/window.jsonl" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "$2: no state line matches $1"
}

# The autopilot's hand-overs so far, a digit each: 1 it plays, 0 a visitor does.
handovers() { grep -o '"auto":[01]' "$work/window.jsonl" | cut -d: -f2 | uniq | tr -d '\n'; }

# Waits up to $1 seconds (default 10) for the game to end; sets rc.
wait_for_end() {
  for _ in $(seq $((${1:-10} * 10))); do
    kill -0 $gpid 2>/dev/null || break
    sleep 0.1
  done
  kill -0 $gpid 2>/dev/null && fail "the game did not end"
  wait $gpid
  rc=$?
  gpid=""
}

start_game --control mouse --autoplay --attract-after 2 --seed 5 --record "$work/session.demo" \
  --log-state "$work/window.jsonl"
x mousemove --window "$wid" 400 300
wait_for_state '"fadeLeft":0,' "the intro's fade-in"   # the autopilot playing
x key space                      # a visitor: the game is theirs, the intro leaves for level 1
wait_for_state '"scene":1' "a key leaves the intro"
x mousemove --window "$wid" 700 300
wait_for_state '"scene":1,"px":2[0-9][0-9]' "the mouse steers to the right"
x mousemove --window "$wid" 650 150
sleep 0.3
x key 2                          # a scene key: level 2
wait_for_state '"scene":2' "the scene key"
x mousemove --window "$wid" 100 500
wait_for_state '"scene":2.*"auto":1' "two seconds without input give the autopilot the game"
x mousemove --window "$wid" 300 200   # and the mouse takes the game back
for _ in $(seq 300); do
  [[ $(handovers) == 10*10 ]] && break
  sleep 0.05
done
x key Escape
wait_for_end
[ $rc -eq 0 ] || fail "the windowed session exited $rc"
started=$(date +%s%N)

# The autopilot starts, a key takes the game, idling gives it back, the mouse takes it again.
autos=$(handovers)
[[ "$autos" == 10*10 ]] || fail "autopilot hand-overs were $autos"
scenes=$(grep -o '"scene":[0-9]' "$work/window.jsonl" | uniq | tr -d '\n')
[ "$scenes" = '"scene":0"scene":1"scene":2' ] || fail "the session's scenes were $scenes"
grep -q ' mouse ' "$work/session.demo" || fail "the demo has no mouse moves"
grep -q ' key down 0x32' "$work/session.demo" || fail "the demo lost the scene key"

"$game" --headless --playdemo "$work/session.demo" --log-state "$work/headless.jsonl" 2>/dev/null ||
  fail "the headless replay exited $?"
cmp "$work/window.jsonl" "$work/headless.jsonl" || fail "the headless replay differs from the session"

# In a window the replay keeps the recorded pace: no faster than the session ran.
passes=$(wc -l <"$work/window.jsonl")
started=$(date +%s%N)
start_game --playdemo "$work/session.demo" --log-state "$work/replay.jsonl"
wait_for_end $((passes / 100 + 30))
lasted_ms=$((($(date +%s%N) - started) / 1000000))
[ $rc -eq 0 ] || fail "the windowed replay exited $rc"
cmp "$work/window.jsonl" "$work/replay.jsonl" || fail "the windowed replay differs from the session"
[ "$lasted_ms" -ge $((passes * 10 * 9 / 10)) ] || fail "the windowed replay of $passes passes took only $lasted_ms ms"
echo "window demo passed ($passes passes)"
