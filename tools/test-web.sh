#!/usr/bin/env bash
# Builds the web program (tools/build-web.sh) and runs its browser test: Debian's chromium,
# headless, driven by puppeteer-core (npm, tests/web/package-lock.json), against the site served
# on 127.0.0.1 by the test itself. The pictures it compares with come from the headless program
# of the native build in BUILD_DIR (default build/, made by tools/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${BUILD_DIR:-build}/linux/quillo
[[ -x $native ]] || { echo "test-web.sh: no $native: run tools/test.sh first" >&2; exit 1; }
bash tools/build-web.sh
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
printf 'type 12+3x4\nscreenshot %s/typed.png\n' "$pictures" |
    "$native" --headless --scale 2 --data-dir "$pictures/typed" >/dev/null
printf 'tap 60 238\ntap 99 238\ntap 177 164\ntap 138 238\ntap 216 164\ntap 60 201\nscreenshot %s/tapped.png\n' \
    "$pictures" | "$native" --headless --scale 2 --data-dir "$pictures/tapped" >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
QUILLO_WEB_SHOT=build-web/phone.png timeout 300 node tests/web/browser_test.mjs build-web/site \
    "$pictures/typed.png" "$pictures/tapped.png" tests/fetch/data/ecb_daily.xml
