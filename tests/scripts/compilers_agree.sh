#!/usr/bin/env bash
# The same runs and the same demo, played by this build and by a clang build
# of the game, give the same state lines and frame hashes: the frames do not
# depend on the compiler's floating-point choices (docs/architecture.md).
# Builds only the game with clang, in a tree of its own inside the build
# directory, once; later runs rebuild what changed.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
command -v clang++ >/dev/null || fail "clang++ is not installed (scripts/setup-deps --test installs it)"

other=$build/clang-game
# The same optimisation as this build, without the debug information that would
# double the clang build's time; debug information does not change the code.
if [ ! -f "$other/build.ninja" ]; then
  cmake -S "$source" -B "$other" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_COMPILER=clang -DMEZRIN_TESTS=OFF -DMEZRIN_BENCH=OFF -DMEZRIN_DATA=OFF >"$work/configure.log" 2>&1 ||
    { tail -20 "$work/configure.log"; fail "the clang tree does not configure"; }
fi
cmake --build "$other" --target mezrin >"$work/build.log" 2>&1 || { tail -30 "$work/build.log"; fail "clang build"; }

# Both play with this build's data pack, side by side: the check runs alone
# (the clang build takes every core), so the two runs share the machine.
run() {
  local name=$1
  shift
  "$game" --headless --data "$build/data" "$@" --log-state "$work/$name.gcc" 2>/dev/null &
  local gcc=$!
  "$other/mezrin" --headless --data "$build/data" "$@" --log-state "$work/$name.clang" 2>/dev/null
  local b=$?
  wait $gcc
  local a=$?
  [ $a -eq $b ] || fail "$name: exit codes $a and $b"
  grep -q '"frame"' "$work/$name.gcc" || fail "$name: no frame hashes"
  cmp "$work/$name.gcc" "$work/$name.clang" || {
    diff "$work/$name.gcc" "$work/$name.clang" | head -4 | cut -c1-400
    fail "$name: the two builds drew differently"
  }
}
for scene in 0 1 2; do
  run "scene-$scene" --autoplay --seed 17 --start-scene "$scene" --frames 3000 --log-every 5
done
for demo in "$source"/tests/demos/*.demo; do
  [ -f "$demo" ] && run "$(basename "$demo")" --playdemo "$demo" --log-every 5
done
echo "gcc and clang builds agree"
