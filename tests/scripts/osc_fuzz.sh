#!/usr/bin/env bash
# Fuzzes the OSC parser for a bounded time (OSC_FUZZ_SECONDS, default 30) with
# the address and undefined-behaviour sanitisers; any finding fails the test.
set -u
build=$1
source=$2
seconds=${OSC_FUZZ_SECONDS:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

command -v clang++ >/dev/null || fail "clang++ is not installed (scripts/setup-deps installs it)"
fuzzer=$build/osc_parser_fuzz
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$source/src" "$source/tests/fuzz/osc_parser_fuzz.cpp" "$source/src/osc/osc_parser.cpp" \
  "$source/src/shell/trace.cpp" -o "$fuzzer" || fail "the fuzz target does not build"

# Seeds: the shapes the installation sees, so the fuzzer starts inside the parser's paths.
corpus=$work/corpus
mkdir -p "$corpus"
printf '/mezrin/player1/xy\0\0,ff\0B\310\0\0B\310\0\0' >"$corpus/typed_xy"
printf '/mezrin/player1/xy\0\0B\310\0\0B\310\0\0' >"$corpus/untyped_xy"
printf '/mezrin/restart\0,i\0\0\0\0\0\2' >"$corpus/restart"
printf '#bundle\0\0\0\0\0\0\0\0\1\0\0\0\30/mezrin/calibrate\0\0\0\0\0\0\0\1' >"$corpus/bundle"
printf '/t\0\0,ifsTFNIhdcmrtS\0\0\0\0\0\0\0\3@ \0\0a\0\0\0' >"$corpus/tags"
printf '/e\0\0,,ab\0\0\0\0WXYZ\0\0\0\0' >"$corpus/escaped"

"$fuzzer" -max_total_time="$seconds" -max_len=2048 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/" "$corpus" >"$work/log.txt" 2>&1
rc=$?
if [ $rc -ne 0 ]; then
  tail -60 "$work/log.txt"
  for f in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -e "$f" ] && { echo "input $f:"; od -A d -t x1 "$f" | head -40; }
  done
  fail "the fuzzer found a fault (exit $rc)"
fi
grep -E "stat::number_of_executed_units" "$work/log.txt"
echo "osc parser fuzzing: no findings in ${seconds}s"
