#!/usr/bin/env bash
# Runs every fuzz harness for the given number of seconds (default 60); fails on any crash.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
status=0
for harness in keys rates prefs; do
    work=$(mktemp -d)
    mkdir -p "$work/corpus"
    echo "== fuzz_$harness for ${seconds}s =="
    "$build/fuzz/fuzz_$harness" "$work/corpus" "fuzz/corpus/$harness" \
        -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/" >"$work/log" 2>&1
    code=$?
    grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "$work/log"
    if [[ $code -ne 0 ]] || ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* >/dev/null 2>&1; then
        echo "fuzz_$harness failed (exit $code):"
        tail -40 "$work/log"
        ls "$work"
        status=1
    fi
    rm -rf "$work"
done
exit $status
