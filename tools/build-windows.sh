#!/usr/bin/env bash
# Builds the Windows program with mingw-w64 into BUILD_DIR (default build-windows/):
# build-windows/quillo.exe, statically linked, and the zip beside it
# (quillo-VERSION-windows-x86_64.zip). Installs what it needs.
# With --test it also runs the test suites that are portable under Wine (a private Wine
# prefix inside the build folder). Extra arguments go to cmake.
set -euo pipefail
# The tools, Wine and the tests in a UTF-8 locale, whatever the caller's.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
run_tests=0
if [[ ${1:-} == --test ]]; then
    run_tests=1
    shift
fi
bash tools/deps.sh windows
build_dir=${BUILD_DIR:-build-windows}
cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} -DQUILLO_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$build_dir" -j "${JOBS:-$(nproc)}"
(cd "$build_dir" && cpack -G ZIP >/dev/null)
if [[ $run_tests -eq 1 ]]; then
    bash tools/ctest_run.sh "$build_dir"
fi
