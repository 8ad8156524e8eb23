#!/usr/bin/env bash
# Builds the web program (tools/build-web.sh) and runs its tests: the core's suites built with
# emcc and run by node (build-web/core-tests), the script tests against the program of script
# mode under node (quillo-node.js, built beside the page's program), its screenshots compared
# with the native program's, and the browser test: Debian's chromium, headless, driven by
# puppeteer-core (npm, tests/web/package-lock.json), against the site served on 127.0.0.1 by
# the test itself. The pictures it compares with come from the headless program of the native
# build in BUILD_DIR (default build/, made by tools/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${BUILD_DIR:-build}/linux/quillo
[[ -x $native ]] || { echo "test-web.sh: no $native: run tools/test.sh first" >&2; exit 1; }
bash tools/build-web.sh
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${JOBS:-$(nproc)}
cmake --build build-web/program -j "$jobs" --target quillo_node
node_program=$PWD/build-web/program/web/quillo-node.js
emcmake cmake -S . -B build-web/core-tests -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLO_BUILD_GUI=OFF -DQUILLO_BUILD_BENCH=OFF -DCMAKE_PREFIX_PATH="$PWD/build-web/deps" \
    -DCMAKE_FIND_ROOT_PATH="$PWD/build-web/deps" -DQUILLO_NODE_SCRIPT_PROGRAM="$node_program" \
    >/dev/null
cmake --build build-web/core-tests -j "$jobs"
ctest --test-dir build-web/core-tests --output-on-failure -j "$jobs"
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
# The script that draws picture NAME and writes it to FILE.
picture_script() {
    case $1 in
        typed) printf 'type 12+3x4\nscreenshot %s\n' "$2" ;;
        tapped) printf 'tap 60 238\ntap 99 238\ntap 177 164\ntap 138 238\ntap 216 164\ntap 60 201\nscreenshot %s\n' "$2" ;;
    esac
}
# Each picture from the native program and from the one under node: the same device, drawn with
# the same font files (the system's DejaVu faces), written by the same libpng and zlib sources,
# so the files are the same bytes.
for name in typed tapped; do
    picture_script "$name" "$pictures/$name.png" |
        "$native" --headless --scale 2 --data-dir "$pictures/$name" >/dev/null
    picture_script "$name" "$pictures/$name-node.png" |
        node "$node_program" --headless --scale 2 --data-dir "$pictures/$name-node" >/dev/null
    cmp "$pictures/$name.png" "$pictures/$name-node.png" ||
        { echo "test-web.sh: the $name screenshot under node differs from the native one" >&2; exit 1; }
done
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
QUILLO_WEB_SHOT=build-web/phone.png timeout 300 node tests/web/browser_test.mjs build-web/site \
    "$pictures/typed.png" "$pictures/tapped.png" tests/fetch/data/ecb_daily.xml
