# shellcheck shell=bash
# The start every whole-program check shares. A check runs as
# `bash tests/scripts/NAME.sh BUILD SOURCE` (ctest's script.NAME) and begins
#   . "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
# which gives it build (the build folder), source (the checkout holding the
# check), game (the built game, on one render thread), work (a scratch folder of its own, removed
# when it exits) and fail. A check that starts programs says how to stop
# them with at_exit 'kill $pid 2>/dev/null': the command runs at exit, with
# the variables as they are then. A check may define its own fail after this.
set -u
build=${1:?usage: bash SCRIPT BUILD SOURCE}
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
work=$(mktemp -d)
# The checks run side by side, so the game draws on one render thread here: the
# render threads' waiting workers would only take turns from the other checks.
# The picture is the same at any count; the replays that give their own
# --render-threads (the last one given counts) check that.
game=$work/mezrin
printf '#!/bin/sh\nexec "%s" --render-threads 1 "$@"\n' "$(cd "$build" && pwd)/mezrin" >"$game"
chmod +x "$game"

exit_commands=()
at_exit() { exit_commands+=("$1"); }
run_exit_commands() {
  local command
  set +u  # a program never started leaves its variable empty
  for command in "${exit_commands[@]}"; do eval "$command"; done
  rm -rf "$work"
}
trap run_exit_commands EXIT

fail() { echo "FAIL: $*"; exit 1; }
