#!/usr/bin/env bash
# Runs a Windows program under Wine with no display (Wine's null graphics driver):
#   wine-run.sh win32|win64 PROGRAM.exe [ARGS...]
# The Wine prefix is made on first use in a temporary folder, one per user and
# architecture (KESVO_WINE_ROOT overrides the folder), with the replacements for the
# Japanese dialog fonts that tools/wine-fonts.sh makes. The exit code is the program's.
set -euo pipefail
arch=${1:?win32 or win64}
shift
case $arch in
  win32) loader=/usr/lib/wine/wine ;;
  win64) loader=/usr/lib/wine/wine64 ;;
  *) echo "wine-run: unknown architecture $arch" >&2; exit 2 ;;
esac
if [ ! -x "$loader" ]; then
  # Debian's own wine wrapper would print a hint and exit 0 here, as if all had passed.
  echo "wine-run: $loader is missing: install wine32 (for win32) or wine64 (for win64)" >&2
  exit 1
fi
root=${KESVO_WINE_ROOT:-${TMPDIR:-/tmp}/kesvo-wine-$(id -u)}
mkdir -p "$root"
export WINEPREFIX=$root/$arch WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINELOADER=$loader
unset DISPLAY WAYLAND_DISPLAY

exec 9>"$root/$arch.lock"
flock 9
if [ ! -e "$WINEPREFIX/.kesvo-ready" ]; then
  rm -rf "$WINEPREFIX"
  "$loader" wineboot -i >/dev/null 2>&1
  "$loader" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  "$(dirname "$0")/../tools/wine-fonts.sh"
  touch "$WINEPREFIX/.kesvo-ready"
fi

status=0
"$loader" "$@" || status=$?
wineserver -k >/dev/null 2>&1 || true
exit $status
