#!/usr/bin/env bash
# The program and its tests: engine (GoogleTest), kesvo-keys, the Qt window (offscreen).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_BUILD[@]}" "${KESVO_DEPS_UI[@]}" "${KESVO_DEPS_E2E[@]}" "${KESVO_DEPS_INPUT_METHOD[@]}" "${KESVO_DEPS_THEMES[@]}" "${KESVO_DEPS_WAYLAND[@]}" "${KESVO_DEPS_WM[@]}"
"$here/build.sh" default
cd "$here/.."
# The window tests that need a real X server run under xvfb-run; the rest are offscreen.
# The Wayland ones bring their own compositor.
export XDG_RUNTIME_DIR=$(mktemp -d)
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset default
