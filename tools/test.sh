#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
# The tools, Wine and the tests in a UTF-8 locale, whatever the caller's.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
bash tools/deps.sh test
bash tools/build.sh -DQUILLO_WERROR=ON -DQUILLO_MOLD=ON -DQUILLO_UNITY=ON -DQUILLO_QUICK_DEBUG_INFO=ON
bash tools/ctest_run.sh "${BUILD_DIR:-build}"
