#!/usr/bin/env bash
# Sets up what is missing, builds the two programs (no tests) and starts the calculator: the
# window when the display named by DISPLAY or WAYLAND_DISPLAY answers, kesvo-keys otherwise.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_BUILD[@]}" "${KESVO_DEPS_UI[@]}"
cd "$here/.."
# A build folder of its own, so that the test presets' folders are left as they are.
build=build/run
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$KESVO_JOBS" --target kesvo kesvo-keys

# Whether something listens on the socket of an X display (":0", "unix:0.0", "host:1").
x_reachable() {
  local host=${1%:*} number=${1##*:}
  number=${number%%.*}
  [[ $number =~ ^[0-9]+$ ]] || return 1
  if [ -z "$host" ] || [ "$host" = unix ]; then
    [ -S "/tmp/.X11-unix/X$number" ] || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null
  else
    timeout 2 bash -c "exec 3<>/dev/tcp/$host/$((6000 + number))" 2>/dev/null
  fi
}

# Whether the Wayland compositor's socket is there (a name in XDG_RUNTIME_DIR, or a path).
wayland_reachable() {
  local socket=$1
  [ "${socket:0:1}" = / ] || socket="${XDG_RUNTIME_DIR:-/nonexistent}/$socket"
  [ -S "$socket" ]
}

x=0 wayland=0
[ -z "${DISPLAY:-}" ] || ! x_reachable "$DISPLAY" || x=1
[ -z "${WAYLAND_DISPLAY:-}" ] || ! wayland_reachable "$WAYLAND_DISPLAY" || wayland=1
if [ $x = 1 ] || [ $wayland = 1 ]; then
  # Qt would try a dead Wayland socket first on a Wayland session, and abort.
  [ $wayland = 1 ] || [ -n "${QT_QPA_PLATFORM:-}" ] || export QT_QPA_PLATFORM=xcb
  exec "$build/ui/kesvo"
fi
named=""
[ -z "${DISPLAY:-}" ] || named="DISPLAY=$DISPLAY"
[ -z "${WAYLAND_DISPLAY:-}" ] || named="${named:+$named, }WAYLAND_DISPLAY=$WAYLAND_DISPLAY"
if [ -n "$named" ]; then
  echo "The display ($named) does not answer: starting the terminal calculator (kesvo-keys) instead. Type keys, e.g. 1 + 2 =" >&2
else
  echo "No display here: starting the terminal calculator (kesvo-keys). Type keys, e.g. 1 + 2 =" >&2
fi
exec "$build/keys/kesvo-keys"
