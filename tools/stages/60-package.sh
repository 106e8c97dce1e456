#!/usr/bin/env bash
# Kesvo on the desktop: the desktop entry, the metainfo and the install tree (ctest label
# desktop), then the Debian package: built by CPack, installed with apt, its files and
# programs checked, and removed again.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_BUILD[@]}" "${KESVO_DEPS_UI[@]}" "${KESVO_DEPS_DESKTOP[@]}"
# KESVO_BUILD_DIR: package an already configured build folder instead of the default preset.
if [ -n "${KESVO_BUILD_DIR:-}" ]; then
  build=$(cd "$KESVO_BUILD_DIR" && pwd)
  cmake --build "$build" -j"$(nproc)"
else
  "$here/build.sh" default
  build="$here/../build/default"
fi

cd "$build"
KESVO_REQUIRE_TOOLS=1 ctest -L desktop --output-on-failure --no-tests=error

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
if dpkg-query -W -f='${Status}' kesvo 2>/dev/null | grep -q 'install ok installed'; then
  echo "a kesvo package is installed already; remove it first (apt-get remove kesvo)"
  exit 1
fi

out=$(mktemp -d)
chmod 755 "$out" # apt reads the package as its own user
installed=0
cleanup() {
  [ $installed -eq 0 ] || DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -qq kesvo >/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT

cpack -G DEB -B "$out" >/dev/null
deb=$(ls "$out"/kesvo_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# What the install-tree test expects under the prefix, also in the package.
lists="$build/desktop"
for program in kesvo-keys kesvo; do
  grep -qx "bin/$program" "$lists/expected-programs.txt" || { echo "$program is not built"; exit 1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
needs=(fonts-vlgothic qt6-qpa-plugins libqt6widgets6 libwayland-client0)
for need in "${needs[@]}"; do
  grep -q "\b$need\b" <<<"$depends" || { echo "the package does not depend on $need"; exit 1; }
done
# Qt's Wayland platform, for the window to run natively on a Wayland desktop.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
grep -q "\bqt6-wayland\b" <<<"$recommends" || { echo "the package does not recommend qt6-wayland"; exit 1; }

# apt resolves the declared dependencies, as a user's install would.
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$deb" >/dev/null
installed=1
files=$(dpkg-query -L kesvo)
while read -r f; do
  [ -n "$f" ] || continue
  grep -qx "/usr/$f" <<<"$files" || { echo "the package lacks /usr/$f"; exit 1; }
  [ -f "/usr/$f" ] || { echo "/usr/$f is not on disk"; exit 1; }
done < <(cat "$lists/expected-data.txt" "$lists/expected-programs.txt")
echo "installed: $(grep -c . <<<"$files") paths"

answer=$(/usr/bin/kesvo-keys 1 + 2 =)
[ "$answer" = 3 ] || { echo "the installed kesvo-keys 1 + 2 = printed '$answer', not 3"; exit 1; }
echo "kesvo-keys 1 + 2 = prints $answer"
# The window program with the packaged libraries and plugins: it must still be running
# when the timeout ends it.
rc=0
runtime=$(mktemp -d -p "$out")
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/kesvo || rc=$?
[ $rc -eq 124 ] || { echo "the installed kesvo ended with status $rc before the timeout"; exit 1; }
echo "kesvo runs"

DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -qq kesvo >/dev/null
installed=0
if dpkg-query -W -f='${Status}' kesvo 2>/dev/null | grep -q 'install ok installed'; then
  echo "kesvo is still installed after the removal"
  exit 1
fi
left=""
while read -r f; do
  [ -f "$f" ] && left+=" $f"
done <<<"$files"
[ -z "$left" ] || { echo "left behind after removal:$left"; exit 1; }
echo "removed cleanly"
