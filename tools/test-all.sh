#!/usr/bin/env bash
# Sets up what is missing and runs every test of Kesvo: each stage in tools/stages, in
# order. Fails when any stage fails. KESVO_STAGES="10 20" runs only the stages named;
# KESVO_ANNOUNCE_ONLY=1 only says what the run would add to the system.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/.."
. "$here/deps.sh"

selected() { [ -z "${KESVO_STAGES:-}" ] || grep -qw "${1%%-*}" <<<"$KESVO_STAGES"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# What the chosen stages will add to the system, said once before they start: the packages
# that their apt.sh lines name and that are missing, and the i386 architecture for the
# 32-bit Wine test.
announce() {
  local stage name array p missing=() arch=""
  declare -A seen=()
  for stage in "$here"/stages/*.sh; do
    name=$(basename "$stage" .sh)
    selected "$name" || continue
    for array in $(grep -o 'KESVO_DEPS_[A-Z0-9_]*' "$stage" | sort -u); do
      declare -p "$array" &>/dev/null || continue
      [ "$array" != KESVO_DEPS_WINDOWS_X86_TEST ] || [ "${KESVO_WINDOWS_X86_TEST:-1}" = 1 ] || continue
      local -n list=$array
      for p in "${list[@]}"; do
        [ -z "${seen[$p]:-}" ] || continue
        seen[$p]=1
        installed "$p" || missing+=("$p")
      done
      unset -n list
    done
    if grep -q 'add-architecture i386' "$stage" && [ "${KESVO_WINDOWS_X86_TEST:-1}" = 1 ] &&
      ! dpkg --print-foreign-architectures | grep -qx i386; then
      arch="the i386 architecture (for the 32-bit Wine test)"
    fi
  done
  local line=""
  [ ${#missing[@]} -eq 0 ] || line="${#missing[@]} packages and what they depend on: ${missing[*]}"
  [ -z "$arch" ] || line="${line:+$line; }$arch"
  echo "this run adds to the system: ${line:-nothing (all it needs is there)}"
}
announce
[ "${KESVO_ANNOUNCE_ONLY:-0}" = 0 ] || exit 0

failed=()
for stage in "$here"/stages/*.sh; do
  name=$(basename "$stage" .sh)
  selected "$name" || continue
  echo "=== stage $name"
  start=$(date +%s)
  if bash "$stage"; then
    echo "=== stage $name passed in $(( $(date +%s) - start )) s"
  else
    echo "=== stage $name FAILED in $(( $(date +%s) - start )) s"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED stages: ${failed[*]}"
  exit 1
fi
echo "all stages passed"
