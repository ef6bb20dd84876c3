#!/usr/bin/env bash
# The exhibitor's settings as a technician meets them: --log-file keeps every
# user line with its time, run after run; --list-displays shows the virtual
# X server's one display and --display of a display that is not there plays
# on the default with one line; a bad --unlock-keys stops the game at start.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
xpid=""
at_exit 'kill $xpid 2>/dev/null'

log=$work/show.log
for run in 1 2; do
  "$game" --headless --frames 5 --data "$work/no-pack" --log-file "$log" 2>"$work/err.txt"
  [ $? -eq 66 ] || fail "run $run without a pack did not end with 66"
done
[ "$(wc -l <"$log")" -eq 2 ] || fail "the log does not hold both runs' lines: $(cat "$log")"
stamp='^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4} '
grep -qE "$stamp" "$log" && [ "$(head -1 "$log" | sed -E "s/$stamp//")" = "$(head -1 "$work/err.txt")" ] ||
  fail "the log's line is not standard error's with a time stamp: $(head -1 "$log")"
"$game" --headless --frames 5 --log-file "$work" 2>"$work/err.txt"
[ $? -eq 64 ] && grep -q "cannot write the log file $work" "$work/err.txt" || fail "a folder as the log was not refused"
"$game" --headless --frames 5 --unlock-keys "Left Ctrl+Nokey" 2>"$work/err.txt"
[ $? -eq 64 ] && grep -q "names no key 'Nokey'" "$work/err.txt" || fail "a key combination of no key was not refused"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")
SDL_AUDIODRIVER=dummy "$game" --list-displays >"$work/list.txt" 2>"$work/err.txt" || fail "--list-displays: exit $?"
grep -qE '^0: .*, 1024 x 768 at 0,0 \(the default\)$' "$work/list.txt" || fail "--list-displays said: $(cat "$work/list.txt")"
[ "$(wc -l <"$work/list.txt")" -eq 1 ] || fail "Xvfb has one display, the list shows more"
SDL_AUDIODRIVER=dummy timeout 60 "$game" --display 3 --frames 30 2>"$work/err.txt" || fail "--display 3: exit $?"
grep -q "there is no display 3 on this machine (it has 1, 0 to 0); using display 0" "$work/err.txt" ||
  fail "a missing display was not said: $(cat "$work/err.txt")"
echo "log, displays and key lock settings work as the installation guide says"
