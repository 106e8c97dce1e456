#!/usr/bin/env bash
# Makes a Wine prefix show Kesvo's Japanese text: the faces that the dialogs and menus ask
# for (ＭＳ ゴシック, ＭＳ Ｐゴシック, MS UI Gothic) are replaced by the IPA Gothic fonts
# (Debian: fonts-ipafont-gothic), which have their metrics. Without this every caption is
# an empty box.
#   wine-fonts.sh            the prefix in $WINEPREFIX, or ~/.wine
# WINELOADER names the wine program to run (default: wine). Safe to run again.
set -euo pipefail
loader=${WINELOADER:-wine}
if [ -z "$(fc-list IPAGothic)" ]; then
  echo "wine-fonts: the IPA Gothic fonts are missing: apt-get install fonts-ipafont-gothic" >&2
  exit 1
fi
reg=$(mktemp --suffix=.reg)
trap 'rm -f "$reg"' EXIT
# regedit reads UTF-16 files, so that the Japanese value names survive.
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
  '"ＭＳ ゴシック"="IPAGothic"' '"MS Gothic"="IPAGothic"' \
  '"ＭＳ Ｐゴシック"="IPAPGothic"' '"MS PGothic"="IPAPGothic"' '"MS UI Gothic"="IPAPGothic"' |
  iconv -f UTF-8 -t UTF-16 >"$reg"
"$loader" regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1
# regedit hands the keys to wineserver; they reach the prefix's files when it ends.
wineserver -w
