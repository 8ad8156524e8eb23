#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: tools/deps.sh [test|package|package-check|windows|bench|ci]
#   (none): what the build and its tests need (python3 runs the script tests, of quillo.exe
#         too)
#   test: also mold (the test command's linker), what the window tests need (an X server, a
#         window manager that sets frame extents and xdotool; for the screen reader's view the
#         accessibility bus, a session bus and pyatspi; dbus-launch, which a window must not
#         start) and python3 for the layer check
#   package: also what the Debian package is made with (dpkg-buildpackage, debhelper, and
#         build-essential, which dpkg-buildpackage checks for before it builds)
#   package-check: also what tools/check_package.sh uses (lintian, hardening-check from
#         devscripts, file, man and groff, the desktop-entry and metainfo validators, python3
#         for the loopback server of the installed download)
#   windows: also what the Windows build and its checks under Wine use: the mingw-w64 -posix
#         compilers for x86-64, Wine (64-bit), the X server, xdotool and a window manager for
#         the window checks, NSIS for the installer and python3 for the zip
#   bench: also what bench/process_ratios.py compares with and runs on: GNU units, galculator,
#         curl, the X server and python3 (not part of ci: the script is a measurement)
#   web:  also what tools/build-web.sh uses: Debian's emscripten, the source packages of the
#         libraries it builds with emcc (apt-get source, so Debian's source lists are added),
#         fonttools for the font subsets, and for its browser test Debian's chromium and npm
#   ci:   all of the above but bench, git (the formatting and layer checks list the tracked
#         files with it), the fuzzing and formatting tools (clang with the
#         sanitizer and fuzzer runtime of the default clang), python3 for the random-script run and the
#         stand-in's API check, and mingw-w64's compiler and Windows headers for the Windows
#         syntax check
# apt-get runs through sudo when not root and sudo is there.
set -euo pipefail

packages=(g++ cmake make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          libfreetype-dev libfontconfig-dev fontconfig fonts-dejavu-core fonts-dejavu-extra libpng-dev libsdl2-dev
          libcurl4-openssl-dev libexpat1-dev ca-certificates
          librsvg2-bin libx11-dev libatk-bridge2.0-dev ninja-build python3)
window_test_tools=(xvfb xauth xdotool openbox python3 at-spi2-core dbus-daemon dbus-bin python3-pyatspi
                   dbus-x11)
package_tools=(build-essential dpkg-dev debhelper)
package_check_tools=(lintian devscripts file man-db groff-base desktop-file-utils appstream python3)
windows_tools=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 xvfb xauth xdotool
               openbox nsis python3)
bench_tools=(units galculator curl xvfb python3)
web_tools=(emscripten dpkg-dev fonttools librsvg2-bin ninja-build chromium)
# npm from Debian only where no other Node.js installation brings its own.
command -v npm >/dev/null || web_tools+=(npm)
case "${1:-}" in
    test) packages+=(mold "${window_test_tools[@]}") ;;
    package) packages+=("${package_tools[@]}") ;;
    package-check) packages+=("${package_tools[@]}" "${package_check_tools[@]}") ;;
    windows) packages+=("${windows_tools[@]}") ;;
    bench) packages+=("${bench_tools[@]}") ;;
    web) packages+=("${web_tools[@]}") ;;
    ci) packages+=(mold "${window_test_tools[@]}" "${package_tools[@]}" "${package_check_tools[@]}"
                   "${windows_tools[@]}" "${web_tools[@]}" git clang clang-format libclang-rt-dev) ;;
esac

# The web build compiles Debian's own sources of its libraries: their source lists are needed.
sources_list=/etc/apt/sources.list.d/quillo-debian-src.sources
need_sources=false
if [[ ${1:-} == web || ${1:-} == ci ]] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    need_sources=true
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 && $need_sources == false ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]] && command -v sudo >/dev/null; then sudo=(sudo); fi
if [[ $need_sources == true ]]; then
    suites=$(. /etc/os-release && echo "$VERSION_CODENAME $VERSION_CODENAME-updates")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$suites" | "${sudo[@]}" tee "$sources_list" >/dev/null
fi
"${sudo[@]}" apt-get update -qq
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
