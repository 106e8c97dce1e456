#!/bin/sh
# run-tool.sh TOOL ARG...: runs a validator and fails on any message it prints, warnings
# included. Exit 77 (skipped) when TOOL is not installed, or 1 with KESVO_REQUIRE_TOOLS=1.
tool=$1
shift
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "$tool is not installed (tools/deps.sh: KESVO_DEPS_DESKTOP)"
  [ "${KESVO_REQUIRE_TOOLS:-}" = 1 ] && exit 1
  exit 77
fi
out=$("$tool" "$@" 2>&1)
rc=$?
printf '%s\n' "$out"
[ $rc -eq 0 ] || exit $rc
case $tool in
  # appstreamcli always ends with a summary line; its verdict is the exit status.
  appstreamcli) exit 0 ;;
  # desktop-file-validate prints nothing for a sound file.
  *) [ -z "$out" ] ;;
esac
