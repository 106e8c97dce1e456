#!/usr/bin/env bash
# The native Windows programs: both cross builds (32-bit and 64-bit) and their window
# test under Wine with no display, each through its workflow preset; the 64-bit one also
# runs under Wine on a private X server with real keys (e2e.wine). The test passes only
# on its closing line "N passed, 0 failed", so a run that Wine did not start fails.
# KESVO_WINDOWS_X86_TEST=0 skips the 32-bit test (and wine32 with the i386 architecture);
# the 32-bit program is then only built.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_WINDOWS[@]}"
# The 64-bit program's end-to-end test under Wine runs on its own Xvfb, with xdotool and xclip.
"$here/apt.sh" "${KESVO_DEPS_E2E[@]}"
test_x86=${KESVO_WINDOWS_X86_TEST:-1}
if [ "$test_x86" = 1 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO dpkg --add-architecture i386
    $SUDO apt-get update -qq
  fi
  "$here/apt.sh" "${KESVO_DEPS_WINDOWS_X86_TEST[@]}"
fi
cd "$here/.."
export CMAKE_BUILD_PARALLEL_LEVEL=$KESVO_JOBS
# A Wine prefix of this run's own, removed afterwards.
export KESVO_WINE_ROOT=$(mktemp -d)
trap 'rm -rf "$KESVO_WINE_ROOT"' EXIT

cmake --workflow --preset windows-x64
if [ "$test_x86" = 1 ]; then
  cmake --workflow --preset windows-x86
else
  cmake --preset windows-x86 >/dev/null
  cmake --build --preset windows-x86
fi
ls -l build/windows-x86/win32/kesvo.exe build/windows-x64/win32/kesvo.exe
