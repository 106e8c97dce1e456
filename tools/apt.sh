#!/usr/bin/env bash
# Installs the named Debian packages that are missing, with apt-get (as root, or through
# sudo). Does nothing when all of them are there already.
set -euo pipefail
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
marker=/tmp/.kesvo-apt-updated-$(id -u)
if [ ! -e "$marker" ] || [ -n "$(find "$marker" -mmin +60 2>/dev/null)" ]; then
  $SUDO apt-get update -qq
  touch "$marker"
fi
echo "apt: installing ${missing[*]}"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
