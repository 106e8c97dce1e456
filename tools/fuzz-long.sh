#!/usr/bin/env bash
# A long fuzz run of one target on several cores, with no finding allowed:
#   tools/fuzz-long.sh [keys|codec|reader|paste] [executions] [processes]
# (defaults: keys, 100000000, the number of cores). The corpus grows in
# build/fuzz/corpus-long/<target> from run to run; findings land in build/fuzz/findings/.
# Prints the executions, the time and the corpus size, and fails on any finding.
set -euo pipefail
# The whole script is read before it runs, so that editing it meanwhile is harmless.
main() {
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/deps.sh"
"$here/apt.sh" "${KESVO_DEPS_FUZZ[@]}"
"$here/build.sh" fuzz >/dev/null
cd "$here/.."
target=${1:-keys}
total=${2:-100000000}
procs=${3:-$(nproc)}
bin=$PWD/build/fuzz/fuzz/kesvo_fuzz_$target
[ -x "$bin" ] || { echo "no fuzz target '$target' (keys, codec, reader, paste)" >&2; exit 2; }
corpus=$PWD/build/fuzz/corpus-long/$target
findings=$PWD/build/fuzz/findings
logs=$PWD/build/fuzz/long-$target-$(date -u +%Y%m%dT%H%M%S)
mkdir -p "$corpus" "$findings" "$logs"
cp -n fuzz/corpus/"$target"/* "$corpus/"
per=$(( (total + procs - 1) / procs ))
echo "fuzzing $target: $procs processes x $per executions, logs in $logs"
start=$(date +%s)
status=0
(cd "$logs" && "$bin" -runs="$per" -jobs="$procs" -workers="$procs" -max_len=512 -timeout=10 \
   -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-" "$corpus" \
   >"$logs/driver.log" 2>&1) || status=$?
seconds=$(( $(date +%s) - start ))
execs=$(cat "$logs"/fuzz-*.log | awk '/^stat::number_of_executed_units:/ {s += $2} END {print s + 0}')
echo "executions: ${execs:-0} in $seconds s; corpus: $(ls "$corpus" | wc -l) inputs, $(du -sh "$corpus" | cut -f1)"
if [ "$status" -ne 0 ] || grep -lE '^==[0-9]+==ERROR|check failed|runtime error|deadly signal|ERROR: libFuzzer' \
     "$logs"/fuzz-*.log; then
  echo "FINDING: see the logs above and $findings/" >&2
  exit 1
fi
[ "${execs:-0}" -ge "$total" ] || { echo "fewer executions than asked for" >&2; exit 1; }
echo "no finding"
}
main "$@"
