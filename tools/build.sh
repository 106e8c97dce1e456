#!/usr/bin/env bash
# Configures and builds one preset: tools/build.sh [preset] (default: default), with
# KESVO_JOBS parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"${KESVO_JOBS:-$(nproc)}"
