#!/usr/bin/env bash
# The benchmarks still build and run: the bench preset, kesvo-bench with a tiny run time.
# A smoke check only; the figures come from the README's Performance commands.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_BUILD[@]}" "${KESVO_DEPS_UI[@]}" "${KESVO_DEPS_BENCH[@]}"
cd "$here/.."
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$KESVO_JOBS" --target kesvo-bench
# Google Benchmark 1.8 wants the unit after the time; 1.7 refuses one.
min_time=0.01
dpkg --compare-versions "$(dpkg-query -W -f='${Version}' libbenchmark-dev)" ge 1.8 && min_time=0.01s
build/bench/bench/kesvo-bench --benchmark_min_time=$min_time
