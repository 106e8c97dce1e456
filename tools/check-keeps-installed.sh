#!/usr/bin/env bash
# The test command is safe for a user who installed Kesvo's .deb: installs the package as the
# README says, runs tools/test-all.sh (its arguments and KESVO_STAGES pass through), and
# fails unless kesvo is still installed afterwards at the same version with its files as
# they were. Meant for a throwaway machine, as it installs the package.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/deps.sh"
cd "$here/.."
"$here/apt.sh" "${KESVO_DEPS_BUILD[@]}" "${KESVO_DEPS_UI[@]}" "${KESVO_DEPS_DESKTOP[@]}"
"$here/build.sh" default
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
chmod 755 "$out" # apt reads the package as its own user
(cd build/default && cpack -G DEB -B "$out" >/dev/null)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$out"/kesvo_*.deb >/dev/null

# The package's state, version and the checksums of its files, as dpkg knows them.
snapshot() {
  dpkg-query -W -f='${Status} ${Version}\n' kesvo
  dpkg-query -L kesvo | while read -r f; do [ -f "$f" ] && md5sum "$f"; done
}
before=$(snapshot)
echo "installed: $(head -1 <<<"$before")"

rc=0
bash "$here/test-all.sh" "$@" || rc=$?

after=$(snapshot 2>&1 || true)
if [ "$after" != "$before" ]; then
  echo "the installed kesvo changed:"
  diff <(echo "$before") <(echo "$after") || true
  exit 1
fi
echo "still installed, as it was: $(head -1 <<<"$after")"
exit $rc
