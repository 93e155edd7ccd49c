#!/usr/bin/env bash
# The Debian package as a player gets it: made by CPack from this build, unpacked
# into a temporary root, played there (the demo and a scripted play) with the
# source and build trees hidden behind empty folders, and checked by lintian.
#
#   unpacked_package_plays.sh BUILD_DIR SOURCE_DIR
# Exit 77 (skipped) where dpkg-deb is missing.
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
if ! command -v dpkg-deb >/dev/null; then
  echo "skipped: no dpkg-deb to unpack the package"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
package=$(ls "$work"/out/shyglimpse_*.deb)
dpkg-deb -x "$package" "$work/root"
cp "$source/tests/program/plays/found.txt" "$work/found.txt"

# Everything the program may read lies in $work; the trees it was built from are out of reach.
cat >"$work/play.sh" <<PLAY
set -euo pipefail
cd "$work"
unset SHYGLIMPSE_RESOURCE_DIR
program=root/usr/bin/shyglimpse
"\$program" --demo --seed 1 --host none >demo.txt
grep -c ', found, ' demo.txt | grep -qx 3 || { echo "the demo did not find three targets:"; cat demo.txt; exit 1; }
"\$program" --headless --seed 1 --host none --script found.txt --writable saves
grep -q 'ShyGlimpse_UnlockedStageNumber' saves/UserDefault.xml || { echo "the scripted play saved no progress"; exit 1; }
echo "played from the unpacked package"
PLAY
hide="mount -t tmpfs none '$source'"
case "$build/" in "$source/"*) ;; *) hide="$hide && mount -t tmpfs none '$build'" ;; esac
if unshare -m true 2>/dev/null; then
  unshare -m bash -c "$hide && bash '$work/play.sh'"
else
  echo "note: no mount namespace here; the trees stay visible, the program is run from the unpacked root"
  bash "$work/play.sh"
fi

if command -v lintian >/dev/null; then
  lintian --fail-on error "$package"
else
  echo "note: no lintian; the package is not checked by it"
fi
