#!/usr/bin/env bash
# Sets up what is missing and runs every test of Kesvo: each stage in tools/stages, in
# order. Fails when any stage fails. KESVO_STAGES="10 20" runs only the stages named.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/.."
failed=()
for stage in "$here"/stages/*.sh; do
  name=$(basename "$stage" .sh)
  if [ -n "${KESVO_STAGES:-}" ] && ! grep -qw "${name%%-*}" <<<"$KESVO_STAGES"; then continue; fi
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
