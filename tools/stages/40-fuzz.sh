#!/usr/bin/env bash
# The fuzz targets, each for a bounded time from its seed corpus (about a minute in all).
# Any finding (a failed check, a sanitizer report, a crash, a hang, runaway memory) fails
# the stage and leaves the input in build/fuzz/findings/. Long runs: tools/fuzz-long.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_FUZZ[@]}"
"$here/build.sh" fuzz
cd "$here/.."
bin=build/fuzz/fuzz
findings=build/fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# target, its seed corpus, seconds
runs=(
  "kesvo_fuzz_keys keys ${KESVO_FUZZ_KEYS_SECONDS:-30}"
  "kesvo_fuzz_codec codec ${KESVO_FUZZ_CODEC_SECONDS:-10}"
  "kesvo_fuzz_reader reader ${KESVO_FUZZ_READER_SECONDS:-10}"
  "kesvo_fuzz_paste paste ${KESVO_FUZZ_PASTE_SECONDS:-10}"
)
passed=0 failed=0
for run in "${runs[@]}"; do
  read -r target corpus seconds <<<"$run"
  # A scratch copy, so that the inputs found on the way do not land in the repository.
  mkdir -p "$work/$corpus"
  cp fuzz/corpus/"$corpus"/* "$work/$corpus/"
  echo "--- $target for $seconds s"
  if "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/$target-" "$work/$corpus" >"$work/$target.log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$work/$target.log" || true
    passed=$((passed + 1))
  else
    tail -n 60 "$work/$target.log"
    echo "--- $target: FINDING (input saved in $findings/)"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
