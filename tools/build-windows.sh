#!/usr/bin/env bash
# Builds the Windows program with mingw-w64 into BUILD_DIR (default build-windows/):
# build-windows/quillo.exe, statically linked, and beside it the zip
# (quillo-VERSION-windows-x86_64.zip) and the installer (quillo-VERSION-windows-x86_64-setup.exe),
# both made alike by every build of one commit: their times are SOURCE_DATE_EPOCH (else the
# commit's time). Installs what it needs.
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

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
name=quillo-$version-windows-x86_64
stage=$build_dir/stage/$name
rm -rf "$build_dir/stage"
cmake --install "$build_dir" --prefix "$stage" --strip >/dev/null
python3 tools/reproducible_zip.py "$build_dir/$name.zip" "$stage"
build_path=$(cd "$build_dir" && pwd)
makensis -V2 -DVERSION="$version" -DSTAGE="$build_path/stage/$name" \
    -DOUTFILE="$build_path/$name-setup.exe" win32/installer.nsi
if [[ $run_tests -eq 1 ]]; then
    bash tools/ctest_run.sh "$build_dir"
fi
