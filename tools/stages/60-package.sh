#!/usr/bin/env bash
# Kesvo on the desktop: the desktop entry, the metainfo and the install tree (ctest label
# desktop), then the Debian package built by CPack, checked in a throwaway place of its own:
# its control data, its files unpacked into a scratch root and its programs run from there.
# A kesvo package that the user installed is neither needed nor touched.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_BUILD[@]}" "${KESVO_DEPS_UI[@]}" "${KESVO_DEPS_DESKTOP[@]}"
# KESVO_BUILD_DIR: package an already configured build folder instead of the default preset.
if [ -n "${KESVO_BUILD_DIR:-}" ]; then
  build=$(cd "$KESVO_BUILD_DIR" && pwd)
  cmake --build "$build" -j"$KESVO_JOBS"
else
  "$here/build.sh" default
  build="$here/../build/default"
fi

cd "$build"
KESVO_REQUIRE_TOOLS=1 ctest -L desktop --output-on-failure --no-tests=error

kept_before=$(dpkg-query -W -f='${Version} ${Status}' kesvo 2>/dev/null || true)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB -B "$out" >/dev/null
deb=$(ls "$out"/kesvo_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# What the install-tree test expects under the prefix, also in the package.
lists="$build/desktop"
for program in kesvo-keys kesvo; do
  grep -qx "bin/$program" "$lists/expected-programs.txt" || { echo "$program is not built"; exit 1; }
done

[ "$(dpkg-deb -f "$deb" Package)" = kesvo ] || { echo "the package is not called kesvo"; exit 1; }
[ -n "$(dpkg-deb -f "$deb" Version)" ] || { echo "the package has no version"; exit 1; }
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
# apt can resolve what it declares (a simulation: nothing is installed).
apt-get install -s -qq --no-install-recommends "$deb" >"$out/apt-simulation.txt" 2>&1 ||
  { cat "$out/apt-simulation.txt"; echo "apt cannot install the package's dependencies"; exit 1; }

# No maintainer scripts and no configuration files: installing adds only the listed files,
# and removing takes all of them away again.
dpkg-deb -e "$deb" "$out/control"
extra=$(ls "$out/control" | grep -vx -e control -e md5sums || true)
[ -z "$extra" ] || { echo "the package has maintainer files: $extra"; exit 1; }

# Its files, unpacked into a scratch root.
root="$out/root"
dpkg-deb -x "$deb" "$root"
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/\?$')
while read -r f; do
  [ -n "$f" ] || continue
  grep -qx "/usr/$f" <<<"$files" || { echo "the package lacks /usr/$f"; exit 1; }
  [ -f "$root/usr/$f" ] || { echo "/usr/$f is not a file in the package"; exit 1; }
done < <(cat "$lists/expected-data.txt" "$lists/expected-programs.txt")
echo "package: $(grep -c . <<<"$files") paths"
# None of them may belong to another package: dpkg would refuse to install over it.
clashes=$(while read -r f; do
  [ -d "$root$f" ] && continue
  dpkg-query -S "$f" 2>/dev/null | grep -v '^kesvo:' || true
done <<<"$files")
[ -z "$clashes" ] || { echo "files of other packages: $clashes"; exit 1; }

# The programs, from the scratch root, with the system's libraries and plugins.
missing=$(ldd "$root"/usr/bin/* | grep 'not found' || true)
[ -z "$missing" ] || { echo "libraries not found: $missing"; exit 1; }
answer=$("$root/usr/bin/kesvo-keys" 1 + 2 =)
[ "$answer" = 3 ] || { echo "the packaged kesvo-keys 1 + 2 = printed '$answer', not 3"; exit 1; }
echo "kesvo-keys 1 + 2 = prints $answer"
# The window program, from the scratch root: it must still be running when the timeout ends it.
rc=0
runtime=$(mktemp -d -p "$out")
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/kesvo" || rc=$?
[ $rc -eq 124 ] || { echo "the packaged kesvo ended with status $rc before the timeout"; exit 1; }
echo "kesvo runs"

kept_after=$(dpkg-query -W -f='${Version} ${Status}' kesvo 2>/dev/null || true)
[ "$kept_after" = "$kept_before" ] || { echo "the installed kesvo changed: '$kept_before' -> '$kept_after'"; exit 1; }
[ -z "$kept_before" ] || echo "the installed kesvo ($kept_before) is as it was"
