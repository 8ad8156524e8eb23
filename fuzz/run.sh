#!/usr/bin/env bash
# Runs every fuzz harness for the given number of seconds each (default 60) from its seed
# corpus; fails on any crash, leak, timeout or running out of memory.
# FUZZ_BUILD_DIR: the build folder (default build-fuzz); FUZZ_JOBS: parallel fuzzing
# processes per harness (default 1); FUZZ_CORPUS_DIR: where the grown corpora are kept
# (default: a temporary folder, removed afterwards). A harness's dictionary fuzz/NAME.dict is
# used when there is one.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-1}
status=0
for harness in keys rates prefs ecb script; do
    # Long key sequences only repeat what the 127-character line allows; files need more room.
    max_len=4096
    [[ $harness == keys ]] && max_len=1024
    work=$(mktemp -d)
    corpus=${FUZZ_CORPUS_DIR:+$FUZZ_CORPUS_DIR/$harness}
    corpus=${corpus:-$work/corpus}
    mkdir -p "$corpus"
    fork=()
    [[ $jobs -gt 1 ]] && fork=(-fork="$jobs")
    dict=()
    [[ -f fuzz/$harness.dict ]] && dict=(-dict="fuzz/$harness.dict")
    echo "== fuzz_$harness for ${seconds}s =="
    "$build/fuzz/fuzz_$harness" "$corpus" "fuzz/corpus/$harness" "${fork[@]}" "${dict[@]}" \
        -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/" >"$work/log" 2>&1
    code=$?
    grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec|^#[0-9]+: cov' "$work/log" |
        tail -2
    if [[ $code -ne 0 ]] || compgen -G "$work/crash-*" >/dev/null || compgen -G "$work/leak-*" >/dev/null ||
        compgen -G "$work/timeout-*" >/dev/null || compgen -G "$work/oom-*" >/dev/null; then
        echo "fuzz_$harness failed (exit $code):"
        tail -60 "$work/log"
        for artifact in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
            [[ -e $artifact ]] && echo "$(basename "$artifact"): $(base64 -w0 "$artifact")"
        done
        status=1
    fi
    rm -rf "$work"
done
exit $status
