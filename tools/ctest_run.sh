#!/usr/bin/env bash
# Runs the tests of a build folder with CTest, in a UTF-8 locale, and ends with one line that
# names the tests skipped for want of a tool (Xvfb, xdotool, pyatspi, ...), when there are any.
# Usage: tools/ctest_run.sh BUILD_DIR [CTEST_ARGUMENTS...]  (JOBS: the parallel tests, default
# every core)
set -uo pipefail
export LC_ALL=C.UTF-8
build_dir=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --test-dir "$build_dir" --output-on-failure -j "${JOBS:-$(nproc)}" "$@" | tee "$log"
status=${PIPESTATUS[0]}
skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
if [[ -n $skipped ]]; then
    echo "skipped in $build_dir for want of a tool: $(echo "$skipped" | wc -l) tests ($(echo "$skipped" | paste -sd, - | sed 's/,/, /g'))"
fi
exit "$status"
