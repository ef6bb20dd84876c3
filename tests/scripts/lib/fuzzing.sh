# Shared by the fuzz scripts: build one libFuzzer target with the address and
# undefined-behaviour sanitisers, run it for a bounded time, fail on any finding.
# The caller sets build, source, seconds and work (a scratch directory).

fail() { echo "FAIL: $*"; exit 1; }

# BuildFuzzer OUTPUT SOURCES... [-- EXTRA FLAGS...]
BuildFuzzer() {
  command -v clang++ >/dev/null || fail "clang++ is not installed (scripts/setup-deps --test installs it)"
  local output=$1
  shift
  clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$source/src" "$@" -o "$output" || fail "the fuzz target does not build"
}

# RunFuzzer FUZZER CORPUS MAX_LEN NAME
RunFuzzer() {
  local fuzzer=$1 corpus=$2 maxLength=$3 name=$4
  TMPDIR=$work "$fuzzer" -max_total_time="$seconds" -max_len="$maxLength" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" "$corpus" >"$work/log.txt" 2>&1
  local rc=$?
  if [ $rc -ne 0 ]; then
    tail -60 "$work/log.txt"
    for f in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -e "$f" ] && { echo "input $f:"; od -A d -t x1 "$f" | head -40; }
    done
    fail "the fuzzer found a fault (exit $rc)"
  fi
  grep -E "stat::number_of_executed_units" "$work/log.txt"
  echo "$name fuzzing: no findings in ${seconds}s"
}
