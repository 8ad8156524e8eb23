#!/usr/bin/env bash
# Two builds of one commit give the same Windows files: builds the Windows program a second
# time in another folder (so no path of the first may show in the files) and compares
# quillo.exe, the zip and the installer byte for byte with those of the first build.
# Usage: tools/check_windows_reproducible.sh [WINDOWS_BUILD [SECOND_BUILD]]
#   (default build-windows/, built, and build-windows-again/; extra cmake arguments as
#   QUILLO_CMAKE_ARGS)
set -euo pipefail
cd "$(dirname "$0")/.."
first=${1:-build-windows}
second=${2:-build-windows-again}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$first/CMakeCache.txt")
files=(quillo.exe "quillo-$version-windows-x86_64.zip" "quillo-$version-windows-x86_64-setup.exe")
for file in "${files[@]}"; do
    [[ -f $first/$file ]] || { echo "check_windows_reproducible.sh: $first/$file is missing" >&2; exit 1; }
done
# shellcheck disable=SC2086
BUILD_DIR=$second bash tools/build-windows.sh ${QUILLO_CMAKE_ARGS:-} >/dev/null
status=0
for file in "${files[@]}"; do
    if cmp -s "$first/$file" "$second/$file"; then
        echo "$file: the same in both builds"
    else
        echo "check_windows_reproducible.sh: $file differs between $first and $second" >&2
        status=1
    fi
done
exit $status
