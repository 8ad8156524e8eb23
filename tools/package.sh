#!/usr/bin/env bash
# Builds the Debian package: a Release build for /usr in BUILD_DIR (default build-package/),
# packed by CPack's DEB generator, which reads the dependencies from the binary. Extra
# arguments go to cmake, e.g. -DQUILLO_PACKAGE_MAINTAINER="Name <address>". Prints the
# package file's path as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh package
build_dir=${BUILD_DIR:-build-package}
BUILD_DIR=$build_dir BUILD_TYPE=Release bash tools/build.sh -DCMAKE_INSTALL_PREFIX=/usr \
    -DQUILLO_BUILD_TESTS=OFF -DQUILLO_BUILD_BENCH=OFF "$@"
rm -f "$build_dir"/quillo_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
packages=("$build_dir"/quillo_*.deb)
[[ ${#packages[@]} -eq 1 && -f ${packages[0]} ]] || { echo "package.sh: no package was made" >&2; exit 1; }
realpath "${packages[0]}"
