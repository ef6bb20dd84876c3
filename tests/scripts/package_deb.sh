#!/usr/bin/env bash
# The Debian package: CPack builds it, dpkg installs it into this machine,
# the installed game plays its headless attract loop for a while from the
# installed files alone (from a folder with no build), and dpkg removes it
# again. It needs root and a machine with no mezrin package of its own;
# elsewhere it says why and passes.
. "$(dirname "${BASH_SOURCE[0]}")/lib/prologue.sh"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing a package needs root"
  exit 0
fi
# Several build trees on one machine may run this at once: one at a time.
exec 9>/tmp/mezrin-package-test.lock
flock -w 600 9 || fail "another package test held the machine for ten minutes"
if dpkg-query -W -f='${Status}' mezrin 2>/dev/null | grep -q "install ok installed"; then
  echo "skipped: a mezrin package is installed already; this test does not touch it"
  exit 0
fi
installed=0
at_exit '[ $installed -eq 1 ] && dpkg -r mezrin >/dev/null 2>&1'

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || fail "cpack: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/package/mezrin_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libmpg123 libjpeg62-turbo libpng16; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done

installed=1
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(tail -5 "$work/dpkg.log")"
for f in /usr/bin/mezrin /usr/bin/mezrin-data /usr/share/man/man6/mezrin.6 /usr/share/applications/mezrin.desktop \
  /usr/share/mezrin/data/coltab.dat; do
  [ -f "$f" ] || fail "the package did not install $f"
done
mkdir "$work/elsewhere"
cd "$work/elsewhere" || fail "no folder to run in"
# Half a minute of the attract loop at 100 passes a second, headless.
/usr/bin/mezrin --headless --autoplay --frames 3000 --log-every 100 --log-state states.jsonl 2>err.txt ||
  fail "the installed game ended with $?: $(cat err.txt)"
[ ! -s err.txt ] || fail "the installed game said: $(cat err.txt)"
grep -q '"scene":1' states.jsonl || fail "the attract loop never left the intro"
cd "$work" || exit 1
dpkg -r mezrin >"$work/dpkg.log" 2>&1 || fail "dpkg -r: $(tail -5 "$work/dpkg.log")"
installed=0
[ ! -e /usr/bin/mezrin ] || fail "dpkg -r left /usr/bin/mezrin behind"
echo "the package installs, plays from its installed files and removes cleanly"
