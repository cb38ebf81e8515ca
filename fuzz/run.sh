#!/usr/bin/env bash
# Runs every fuzz target of a FUZZ build at the same time, each for SECONDS, on its seeds in
# fuzz/corpus/<target>/ and on what it found in earlier runs (BUILD_DIR/corpus/<target>/, where
# new inputs go: the seeds in the repository are only read). An input that breaks a property or
# crashes is written to BUILD_DIR/crashes/; the run then fails and says how to replay it.
#
#   fuzz/run.sh BUILD_DIR [SECONDS]     (SECONDS defaults to 60)
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 BUILD_DIR [SECONDS]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
seconds=${2:-60}
seeds_dir=$(cd "$(dirname "$0")/corpus" && pwd)
mkdir -p "$build/crashes" "$build/fuzz-logs"

targets=() pids=()
for seeds in "$seeds_dir"/*/; do
    target=$(basename "$seeds")
    [ -x "$build/bin/$target" ] || { echo "$0: $build/bin/$target is not built" >&2; exit 1; }
    mkdir -p "$build/corpus/$target"
    # -timeout: an input that takes this long has hung a form.
    "$build/bin/$target" -max_total_time="$seconds" -timeout=10 \
        -artifact_prefix="$build/crashes/$target-" "$build/corpus/$target" "$seeds" \
        >"$build/fuzz-logs/$target.log" 2>&1 &
    targets+=("$target")
    pids+=($!)
done

echo "fuzzing ${#targets[@]} targets for ${seconds} s each"
failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]} log="$build/fuzz-logs/${targets[$i]}.log"
    if wait "${pids[$i]}"; then
        echo "$target: $(grep -o 'Done [0-9]* runs' "$log" || echo done)"
    else
        failed=1
        echo "$target: FAILED (log: $log)"
        grep -A3 -E 'property violated|ERROR:' "$log" | head -n 20 || true
        grep -o "Test unit written to .*" "$log" | sed "s|Test unit written to |  replay: $build/bin/$target |" || true
    fi
done
exit $failed
