#!/usr/bin/env bash
# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_BUILD[@]}" "${KESVO_DEPS_UI[@]}"
"$here/build.sh" asan
cd "$here/.."
export XDG_RUNTIME_DIR=$(mktemp -d)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset asan -LE 'e2e|valgrind'
