#!/usr/bin/env bash
# Builds the libraries the web build links (zlib, libpng, FreeType, expat) with emcc from
# Debian's own source packages, into PREFIX (default build-web/deps). Each is built once: a
# library already installed there is kept. Usage: tools/build-web-deps.sh [PREFIX]
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(realpath -m "${1:-build-web/deps}")
sources=$prefix/src
mkdir -p "$sources"
jobs=${JOBS:-$(nproc)}

# Unpacks Debian's source package NAME into $sources and prints its folder.
unpack() {
    local name=$1
    local folder
    folder=$(find "$sources" -maxdepth 1 -type d -name "$2" | head -n 1)
    if [[ -z $folder ]]; then
        (cd "$sources" && apt-get source -qq "$name" >/dev/null 2>&1)
        folder=$(find "$sources" -maxdepth 1 -type d -name "$2" | head -n 1)
    fi
    [[ -n $folder ]] || { echo "build-web-deps.sh: no source of $name" >&2; exit 1; }
    echo "$folder"
}

# Configures, builds and installs the CMake project in FOLDER with emcc.
cmake_install() {
    local folder=$1
    shift
    emcmake cmake -S "$folder" -B "$folder/build-web" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-w -Wno-dev "$@" \
        >/dev/null
    [[ -n ${configure_only:-} ]] && return
    cmake --build "$folder/build-web" -j "$jobs" >/dev/null
    cmake --install "$folder/build-web" >/dev/null
}

if [[ ! -f $prefix/lib/libz.a ]]; then
    echo "building zlib with emcc"
    zlib=$(unpack zlib 'zlib-*')
    (cd "$zlib" && emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
        emmake make -j "$jobs" install >/dev/null)
fi
if [[ ! -f $prefix/lib/libpng16.a ]]; then
    echo "building libpng with emcc"
    cmake_install "$(unpack libpng1.6 'libpng1.6-*')" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DSKIP_INSTALL_PROGRAMS=ON
fi
if [[ ! -f $prefix/lib/libfreetype.a ]]; then
    echo "building FreeType with emcc"
    cmake_install "$(unpack freetype 'freetype-*')" -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
        -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
fi
if [[ ! -f $prefix/lib/libexpat.a ]]; then
    echo "building expat with emcc"
    expat=$(unpack expat 'expat-*')/expat
    # Debian's security patches test "#if XML_DTD == 1", which the CMake build's configuration
    # header defines without a value (Debian itself builds with autotools): give it one.
    configure_only=1 cmake_install "$expat" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF
    sed -i 's/^#define XML_DTD$/#define XML_DTD 1/; s/^#define XML_NS$/#define XML_NS 1/' \
        "$expat/build-web/expat_config.h"
    cmake --build "$expat/build-web" -j "$jobs" >/dev/null
    cmake --install "$expat/build-web" >/dev/null
fi
