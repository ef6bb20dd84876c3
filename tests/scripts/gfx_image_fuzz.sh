#!/usr/bin/env bash
# Fuzzes the TGA and JPEG readers, and the drawers over what they accept, for
# a bounded time (GFX_FUZZ_SECONDS, default 30) with the address and
# undefined-behaviour sanitisers; any finding fails the test.
set -u
build=$1
source=$2
seconds=${GFX_FUZZ_SECONDS:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

command -v clang++ >/dev/null || fail "clang++ is not installed (scripts/setup-deps installs it)"
fuzzer=$build/image_readers_fuzz
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$source/src" "$source/tests/gfxlib/image_readers_fuzz.cpp" "$source"/src/gfxlib/*.cpp \
  "$source"/src/shell/{trace,data_path,settings,control_block,random}.cpp \
  $(pkg-config --cflags --libs libpng) -ljpeg -o "$fuzzer" || fail "the fuzz target does not build"

# Seeds: every fixture image, so the fuzzer starts inside each reader's paths.
corpus=$work/corpus
mkdir -p "$corpus"
cp "$source"/tests/fixtures/gfxlib/*.tga "$source"/tests/fixtures/gfxlib/*.jpg "$corpus/"

TMPDIR=$work "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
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
echo "image reader fuzzing: no findings in ${seconds}s"
