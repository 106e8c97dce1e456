#!/usr/bin/env bash
# Remakes the icon files in this folder from their sources:
#   kesvo-32.xpm, kesvo-16.xpm  the 16-colour window icons, drawn by hand pixel by pixel
#                               -> kesvo-32.png, kesvo-16.png, kesvo.ico (both, 4 bpp)
#   kesvo.svg                   the scalable desktop icon
#                               -> hicolor/NxN/apps/kesvo.png for the desktop's icon theme
# The results are committed, so a build needs none of these tools.
# Needs python3 and rsvg-convert (Debian: python3, librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
python3 xpm2icon.py kesvo-32.png kesvo-32.xpm
python3 xpm2icon.py kesvo-16.png kesvo-16.xpm
python3 xpm2icon.py kesvo.ico kesvo-32.xpm kesvo-16.xpm
for size in 16 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" kesvo.svg -o "hicolor/${size}x${size}/apps/kesvo.png"
done
