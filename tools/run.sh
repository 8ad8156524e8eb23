#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests and benchmarks), and starts it.
# Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
BUILD_TARGETS="quillo platform_sdl platform_atk fetch_curl" bash tools/build.sh
exec "${BUILD_DIR:-build}/linux/quillo" "$@"
