#!/usr/bin/env bash
# Fuzzes every reader of bytes from outside the game (tests/fuzz/) for a
# bounded time each (FUZZ_SECONDS, default 4) with the address and
# undefined-behaviour sanitisers; any finding fails the test. The targets are
# built once with clang, in a tree of their own inside the build directory
# (build/fuzz); later runs rebuild what changed. FUZZ_TARGETS picks some
# (names without "_fuzz"), for a longer run by hand:
#   FUZZ_SECONDS=300 FUZZ_TARGETS="osc_parser demo_reader" bash tests/scripts/fuzz.sh build .
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
seconds=${FUZZ_SECONDS:-4}
command -v clang++ >/dev/null || fail "clang++ is not installed (scripts/setup-deps --test installs it)"

# The longest input each target is given: a little more than its seeds.
declare -A maxLength=(
  [osc_parser]=2048 [image_readers]=4096 [mp3_loading]=8192 [colour_table]=70000 [settings]=1024
  [input_script]=2048 [demo_reader]=4096 [level1_walk_mask]=16384 [level2_pictures]=8192
)
targets=${FUZZ_TARGETS:-osc_parser image_readers mp3_loading colour_table settings input_script demo_reader
  level1_walk_mask level2_pictures}

tree=$build/fuzz
sanitisers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
if [ ! -f "$tree/build.ninja" ]; then
  cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only $sanitisers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DMEZRIN_FUZZ=ON -DMEZRIN_TESTS=OFF \
    -DMEZRIN_BENCH=OFF -DMEZRIN_DATA=OFF >"$work/configure.log" 2>&1 ||
    { tail -20 "$work/configure.log"; fail "the fuzz tree does not configure"; }
fi
started=$(date +%s)
cmake --build "$tree" --target fuzz_targets >"$work/build.log" 2>&1 || { tail -30 "$work/build.log"; fail "the fuzz targets do not build"; }
echo "fuzz targets built in $(($(date +%s) - started)) s"

for name in $targets; do
  fuzzer=$tree/${name}_fuzz
  [ -x "$fuzzer" ] || fail "no fuzz target $name"
  corpus=$work/corpus-$name
  mkdir -p "$corpus" "$work/$name"
  cp "$source/tests/fuzz/corpus/$name"/* "$corpus/"
  # The pack's own colour table, when there is one, starts that fuzzer from the real thing.
  [ "$name" = colour_table ] && [ -f "$build/data/coltab.dat" ] && cp "$build/data/coltab.dat" "$corpus/pack"
  # Huge pictures a header asks for are the readers' to refuse; the sanitiser
  # hands back no memory instead of stopping.
  TMPDIR=$work/$name ASAN_OPTIONS=allocator_may_return_null=1 "$fuzzer" -max_total_time="$seconds" \
    -max_len="${maxLength[$name]}" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/$name-" "$corpus" >"$work/$name.log" 2>&1
  rc=$?
  if [ $rc -ne 0 ]; then
    tail -60 "$work/$name.log"
    for f in "$work/$name"-crash-* "$work/$name"-leak-* "$work/$name"-timeout-* "$work/$name"-oom-*; do
      [ -e "$f" ] && { echo "input $f:"; od -A d -t x1 "$f" | head -40; }
    done
    fail "$name: the fuzzer found a fault (exit $rc)"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$name.log" | grep -o '[0-9]*$')
  echo "$name: ${runs:-?} runs in ${seconds} s, no findings"
done
echo "fuzzing: no findings"
