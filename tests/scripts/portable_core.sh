#!/usr/bin/env bash
# Everything but the platform files must build without a window, an audio
# device or a socket, and the machine's files are reached through
# core/file_system.cpp alone. (The build itself refuses an SDL or socket
# header in a portable library; this also names the file that broke it, and
# keeps the POSIX file calls in their one place.)
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
src=$source/src
# The OSC library's platform files, as its CMakeLists.txt lists them.
osc_platform=$(sed -n '/set(OSC_PLATFORM_SOURCES/,/)/p' "$src/osc/CMakeLists.txt" | grep -oE '[a-z_]+\.cpp' |
  sed 's#^#src/osc/#')
platform() {  # true for a file allowed to reach the machine
  case $1 in
    src/*/sdl_* | src/*/systemd_* | src/*/http_*) return 0 ;;
  esac
  for f in $osc_platform; do [ "$1" = "$f" ] && return 0; done
  return 1
}
status=0
check() {  # check PATTERN SRC ALSO_ALLOWED WHAT
  local hits=""
  while IFS= read -r line; do
    file=${line%%:*}
    platform "$file" || [ "$file" = "$3" ] || hits+="$line"$'\n'
  done < <(cd "$2/.." && grep -rnE "#[[:space:]]*include[[:space:]]*[<\"]($1)" src)
  if [ -n "$hits" ]; then
    echo "$4 outside the platform files:"
    printf '%s' "$hits"
    status=1
  fi
}
check 'SDL|SDL2/|sys/socket|netinet/|arpa/inet|netdb|winsock' "$src" "" "SDL or socket headers"
check 'dirent\.h|fcntl\.h|unistd\.h|sys/stat\.h' "$src" "src/core/file_system.cpp" "POSIX file headers"
[ $status -eq 0 ] && echo "portable code is free of SDL and sockets; file calls only in core/file_system.cpp"
exit $status
