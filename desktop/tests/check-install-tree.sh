#!/bin/sh
# check-install-tree.sh CMAKE BUILD_DIR EXPECTED_DATA EXPECTED_PROGRAMS APP_ID
# Installs the build into a temporary DESTDIR under the prefix /usr and checks the tree:
# every expected file (one path under the prefix a line) is there, the programs are
# executable and the installed kesvo-keys computes, nothing lands outside the prefix, each
# theme icon has its folder's size, the desktop entry names an installed program and icon,
# and AppStream accepts the tree (when appstreamcli is there).
set -eu
cmake=$1 build=$2 data=$3 programs=$4 app_id=$5
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$root/usr
fail=0
problem() { echo "$*"; fail=1; }

while read -r f; do
  [ -z "$f" ] || [ -f "$usr/$f" ] || problem "missing: /usr/$f"
done <"$data"
while read -r f; do
  [ -z "$f" ] || [ -x "$usr/$f" ] || problem "missing or not executable: /usr/$f"
done <"$programs"

keys=$(find "$usr" -path '*/bin/kesvo-keys')
if [ -n "$keys" ] && grep -qx '.*/kesvo-keys' "$programs"; then
  answer=$("$keys" 1 + 2 =) || problem "the installed kesvo-keys failed"
  [ "$answer" = 3 ] || problem "the installed kesvo-keys 1 + 2 = printed '$answer', not 3"
fi

for top in "$root"/*; do
  [ "$top" = "$usr" ] || problem "installed outside /usr: ${top#"$root"}"
done

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'; }
for png in "$usr"/share/icons/hicolor/*/apps/"$app_id".png; do
  [ -f "$png" ] || continue
  folder=$(basename "$(dirname "$(dirname "$png")")")
  size=$(png_size "$png")
  [ "$size" = "$folder" ] || problem "${png#"$root"} is $size, not $folder"
done

entry=$usr/share/applications/$app_id.desktop
if [ -f "$entry" ]; then
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon_name=$(sed -n 's/^Icon=//p' "$entry")
  # Once the window program is built, the entry must start an installed program.
  if [ -n "$(find "$usr" -path '*/bin/kesvo')" ] && [ -z "$(find "$usr" -path "*/bin/$exec_name")" ]; then
    problem "the desktop entry starts $exec_name, which is not installed"
  fi
  [ -f "$usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || problem "the desktop entry's icon $icon_name is not installed"
fi

# AppStream's own view of the tree: the metainfo finds its desktop entry and icon.
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate-tree --no-net "$usr" || problem "appstreamcli validate-tree failed"
fi

if [ $fail -eq 0 ]; then
  echo "install tree complete: $(find "$root" -type f | wc -l) files"
  find "$root" -type f | sed "s|^$root||" | sort
fi
exit $fail
