#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: tools/deps.sh [test|package|ci]
#   test: also what the window tests need (an X server and xdotool; for the screen reader's
#         view the accessibility bus, a session bus and pyatspi) and python3 for the
#         layer check
#   package: also what the Debian package is made with (dpkg-shlibdeps, file)
#   ci:   also the fuzzing and formatting tools, and what the package check uses (the
#         Debian package tools, man and groff, the desktop-entry and metainfo validators),
#         python3 for the random-script run and the stand-in's API check, and mingw-w64's
#         compiler and Windows headers for the Windows syntax check
set -euo pipefail

packages=(g++ cmake make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          libfreetype-dev libfontconfig-dev fontconfig fonts-dejavu-core libpng-dev libsdl2-dev
          libcurl4-openssl-dev libexpat1-dev ca-certificates
          librsvg2-bin libx11-dev libatk-bridge2.0-dev)
case "${1:-}" in
    test) packages+=(xvfb xauth xdotool python3 at-spi2-core dbus-daemon dbus-bin python3-pyatspi) ;;
    package) packages+=(dpkg-dev file) ;;
    ci) packages+=(xvfb xauth xdotool at-spi2-core dbus-daemon dbus-bin python3-pyatspi clang
                   clang-format libclang-rt-14-dev dpkg-dev file man-db groff-base
                   desktop-file-utils appstream python3 g++-mingw-w64-x86-64-posix) ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
