#!/usr/bin/env bash
# Runs the Windows program under Wine on the current X display, with the font replacements
# that Japanese text needs made in the prefix first (see wine-fonts.sh).
#   wine-kesvo.sh [PATH/kesvo.exe]      default: build/windows-x86/win32/kesvo.exe
# The prefix is $WINEPREFIX, or ~/.wine; a 64-bit program needs a 64-bit prefix.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exe=${1:-$here/../build/windows-x86/win32/kesvo.exe}
if [ ! -f "$exe" ]; then
  echo "wine-kesvo: $exe is missing: build it with cmake --workflow --preset windows-x86" >&2
  exit 1
fi
"$here/wine-fonts.sh"
exec "${WINELOADER:-wine}" "$exe"
