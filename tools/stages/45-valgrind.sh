#!/usr/bin/env bash
# The real window under valgrind memcheck on its own X server: a calculation by keys and
# clicks, the about box, a unit change and "OFF"; no memory error, and no definite or
# indirect leak from the program's own code (tests/valgrind/window_memcheck.py).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_BUILD[@]}" "${KESVO_DEPS_UI[@]}" "${KESVO_DEPS_E2E[@]}" "${KESVO_DEPS_VALGRIND[@]}"
cd "$here/.."
# A build of its own with debug information, so that every frame of a report has a name.
build=${KESVO_VALGRIND_BUILD:-build/valgrind}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$KESVO_JOBS" --target kesvo
# Debian's interpreter, the one python3-gi belongs to.
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 tests/valgrind/window_memcheck.py \
  --kesvo "$build/ui/kesvo" --artifacts "$build/valgrind-artifacts"
