#!/usr/bin/env bash
# Fuzzes the OSC parser for a bounded time (OSC_FUZZ_SECONDS, default 30) with
# the address and undefined-behaviour sanitisers; any finding fails the test.
set -u
build=$1
source=$2
seconds=${OSC_FUZZ_SECONDS:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$source/tests/scripts/lib/fuzzing.sh"

fuzzer=$build/osc_parser_fuzz
BuildFuzzer "$fuzzer" "$source/tests/fuzz/osc_parser_fuzz.cpp" "$source/src/osc/osc_parser.cpp" \
  "$source/src/core/trace.cpp" "$source/src/core/trace_repeats.cpp"

# Seeds: the shapes the installation sees, so the fuzzer starts inside the parser's paths.
corpus=$work/corpus
mkdir -p "$corpus"
printf '/mezrin/player1/xy\0\0,ff\0B\310\0\0B\310\0\0' >"$corpus/typed_xy"
printf '/mezrin/player1/xy\0\0B\310\0\0B\310\0\0' >"$corpus/untyped_xy"
printf '/mezrin/restart\0,i\0\0\0\0\0\2' >"$corpus/restart"
printf '#bundle\0\0\0\0\0\0\0\0\1\0\0\0\30/mezrin/calibrate\0\0\0\0\0\0\0\1' >"$corpus/bundle"
printf '/t\0\0,ifsTFNIhdcmrtS\0\0\0\0\0\0\0\3@ \0\0a\0\0\0' >"$corpus/tags"
printf '/e\0\0,,ab\0\0\0\0WXYZ\0\0\0\0' >"$corpus/escaped"

RunFuzzer "$fuzzer" "$corpus" 2048 "osc parser"
