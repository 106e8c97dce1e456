#!/usr/bin/env bash
# Sets up what is missing, builds Kesvo and starts it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_BUILD[@]}" "${KESVO_DEPS_UI[@]}"
"$here/build.sh" default
cd "$here/.."
if [ -x build/default/ui/kesvo ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/default/ui/kesvo
fi
echo "No display here: starting the terminal calculator (kesvo-keys). Type keys, e.g. 1 + 2 =" >&2
exec build/default/keys/kesvo-keys
