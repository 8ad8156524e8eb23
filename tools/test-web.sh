#!/usr/bin/env bash
# Builds the web program (tools/build-web.sh) and runs its tests: the core's suites built with
# emcc and run by node (build-web/core-tests), and the browser test: Debian's chromium, headless,
# driven by puppeteer-core (npm, tests/web/package-lock.json), against the site served on
# 127.0.0.1 by the test itself. The pictures it compares with come from the headless program of
# the native build in BUILD_DIR (default build/, made by tools/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${BUILD_DIR:-build}/linux/quillo
[[ -x $native ]] || { echo "test-web.sh: no $native: run tools/test.sh first" >&2; exit 1; }
bash tools/build-web.sh
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web/core-tests -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQUILLO_BUILD_GUI=OFF -DQUILLO_BUILD_BENCH=OFF -DCMAKE_PREFIX_PATH="$PWD/build-web/deps" \
    -DCMAKE_FIND_ROOT_PATH="$PWD/build-web/deps" >/dev/null
cmake --build build-web/core-tests -j "${JOBS:-$(nproc)}"
ctest --test-dir build-web/core-tests --output-on-failure -j "$(nproc)"
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
printf 'type 12+3x4\nscreenshot %s/typed.png\n' "$pictures" |
    "$native" --headless --scale 2 --data-dir "$pictures/typed" >/dev/null
printf 'tap 60 238\ntap 99 238\ntap 177 164\ntap 138 238\ntap 216 164\ntap 60 201\nscreenshot %s/tapped.png\n' \
    "$pictures" | "$native" --headless --scale 2 --data-dir "$pictures/tapped" >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
QUILLO_WEB_SHOT=build-web/phone.png timeout 300 node tests/web/browser_test.mjs build-web/site \
    "$pictures/typed.png" "$pictures/tapped.png" tests/fetch/data/ecb_daily.xml
