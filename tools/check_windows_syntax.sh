#!/usr/bin/env bash
# Compiles the program (every .cpp of app/ and screen/) against the real Windows headers of
# mingw-w64, syntax only, so that it stays portable before there is a Windows build; then checks
# that the stand-in's API (platform/win_*.h) has the names, values and shapes of the real one
# (tools/standin_api_check.py). Warnings are errors.
# Usage: tools/check_windows_syntax.sh   (from anywhere; needs g++-mingw-w64-x86-64-posix)
#   JOBS: compilers run at once (default: the number of processors)
#   GENERATED_DIR: the folder holding base/build_settings.h (a build's generated/core); by
#   default a scratch configure makes one.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=${WINDOWS_CXX:-x86_64-w64-mingw32-g++-posix}
if ! command -v "$compiler" >/dev/null; then
    echo "check_windows_syntax.sh: $compiler is missing (tools/deps.sh ci installs it)" >&2
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

generated=${GENERATED_DIR:-}
if [[ -z $generated ]]; then
    # The settings header is the only generated one the program includes; a configure without
    # the platform layer, tests or benchmarks makes it in a second.
    cmake -S . -B "$scratch/build" -DQUILLO_BUILD_GUI=OFF -DQUILLO_BUILD_TESTS=OFF \
        -DQUILLO_BUILD_BENCH=OFF >/dev/null
    generated=$scratch/build/generated/core
fi
if [[ ! -f $generated/base/build_settings.h ]]; then
    echo "check_windows_syntax.sh: no base/build_settings.h in $generated" >&2
    exit 1
fi

flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Werror -I. -I"$generated")

python3 tools/standin_api_check.py >"$scratch/standin_api_check.cpp"

sources=(app/*.cpp screen/*.cpp)
# The compiler's messages name the file and line of each fault.
if ! printf '%s\0' "${sources[@]}" "$scratch/standin_api_check.cpp" |
    xargs -0 -n 1 -P "${JOBS:-$(nproc)}" "$compiler" "${flags[@]}"; then
    echo "check_windows_syntax.sh: the faults above break the build against the Windows headers" >&2
    exit 1
fi
echo "check_windows_syntax.sh: the ${#sources[@]} sources of app/ and screen/ and the stand-in's API" \
    "compile against the Windows headers"
