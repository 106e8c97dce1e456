#!/usr/bin/env bash
# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer: the engine,
# kesvo-keys and the window shell's offscreen tests (the tests on a real X server, label
# e2e, and the valgrind run have stages of their own).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_BUILD[@]}" "${KESVO_DEPS_UI[@]}"
"$here/build.sh" asan
cd "$here/.."
# The window's tests must be among them: a build without the window would pass quietly.
for label in engine keys ui; do
  if ! ctest --preset asan -N -L "^$label\$" | grep -Eq 'Total Tests: [1-9]'; then
    echo "no $label tests in the sanitizer build" >&2
    exit 1
  fi
done
export XDG_RUNTIME_DIR=$(mktemp -d)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset asan -LE 'e2e|valgrind'
