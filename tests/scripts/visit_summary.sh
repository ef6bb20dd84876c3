#!/usr/bin/env bash
# mezrin-osc stats on a small statistics file: a day's visits by the hour
# they started (a visit past midnight counts under the day it began), the
# completion of each level and the median time in each; malformed lines (cut
# short by a full disk, a field missing or of the wrong kind, not a visit)
# are counted and skipped, and the figures are those of the good lines.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
tool=$build/tools/mezrin-osc/mezrin-osc
visits=$source/tests/fixtures/stats/visits.jsonl

check() {  # day, expected output
  local actual
  actual=$("$tool" stats "$visits" "$1") || fail "stats $1 exited $?"
  [ "$actual" = "$2" ] || fail "stats $1 printed:
$actual
expected:
$2"
}

check 2019-03-14 "visits on 2019-03-14: 5
hour  visits
09    3 ###
14    1 #
23    1 #
level 1: played in 4, rocket reached in 2 (50 %), median time 1:45
level 2: played in 3, gate reached in 1 (33 %), median time 1:01
autopilot played in 1
malformed lines skipped: 4"
check 2019-03-13 "visits on 2019-03-13: 1
hour  visits
23    1 #
level 1: played in 1, rocket reached in 0 (0 %), median time 5:00
level 2: played in 0, gate reached in 0 (-), median time -
autopilot played in 0
malformed lines skipped: 4"
check 2019-03-16 "visits on 2019-03-16: 0
level 1: played in 0, rocket reached in 0 (-), median time -
level 2: played in 0, gate reached in 0 (-), median time -
autopilot played in 0
malformed lines skipped: 4"

# Refused: a day that is not one, a file that is not there.
for day in 2026-13-01 18.12.2026 2026-12-1 today; do
  "$tool" stats "$visits" "$day" >/dev/null 2>&1
  [ $? -eq 64 ] || fail "stats took the day '$day'"
done
"$tool" stats "$work/none.jsonl" >/dev/null 2>"$work/err.txt"
[ $? -eq 66 ] || fail "a missing file did not end with 66"
grep -q "cannot read $work/none.jsonl" "$work/err.txt" || fail "the missing file was not named: $(cat "$work/err.txt")"
# Without a day: the machine's today, which this file has no visits of.
"$tool" stats "$visits" | grep -q "^visits on $(date +%Y-%m-%d): 0$" || fail "stats without a day is not today's"
echo "mezrin-osc stats summarises a day and skips malformed lines"
