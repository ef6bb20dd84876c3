#!/usr/bin/env bash
# gfxlib, the scenes and the OSC parser and builder must build without a
# window, an audio device or a socket: none of them may include SDL or a
# socket header.
set -u
src=$2/src
hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/|sys/socket|netinet/|arpa/inet|netdb|winsock)' \
  "$src/gfxlib" "$src/scenes" $(ls "$src"/osc/osc_*.{h,cpp} 2>/dev/null) 2>/dev/null)
if [ -n "$hits" ]; then
  echo "platform headers in the portable core:"
  echo "$hits"
  exit 1
fi
echo "portable core is free of SDL and sockets"
