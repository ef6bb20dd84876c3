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
. "$source/tests/scripts/lib/fuzzing.sh"

fuzzer=$build/image_readers_fuzz
BuildFuzzer "$fuzzer" "$source/tests/gfxlib/image_readers_fuzz.cpp" "$source"/src/gfxlib/*.cpp \
  "$source"/src/core/*.cpp \
  $(pkg-config --cflags --libs libpng) -ljpeg

# Seeds: every fixture image, so the fuzzer starts inside each reader's paths.
corpus=$work/corpus
mkdir -p "$corpus"
cp "$source"/tests/fixtures/gfxlib/*.tga "$source"/tests/fixtures/gfxlib/*.jpg "$corpus/"

RunFuzzer "$fuzzer" "$corpus" 4096 "image reader"
