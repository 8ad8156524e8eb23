#!/usr/bin/env bash
# Builds the web program into build-web/: the libraries with emcc from Debian's source packages
# (once, build-web/deps), the font subsets, the program (build-web/program) and the site to
# serve (build-web/site: the page, the program, its fonts, icons, help page, web manifest and
# service worker). Serve it on the loopback for a look:
#   python3 -m http.server --bind 127.0.0.1 --directory build-web/site 8000
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh web
out=$PWD/build-web
# Debian's emscripten runs its tools on node with the modules Debian packs (acorn, ...), which a
# Node.js from elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${JOBS:-$(nproc)}
JOBS=$jobs bash tools/build-web-deps.sh "$out/deps"

# The faces the device draws, cut to the characters the program and its texts can show (Latin,
# the Greek letters of units, the signs it draws), so that the page stays small.
fonts=$out/web-fonts
mkdir -p "$fonts"
characters="U+0020-007E,U+00A0-017F,U+03A9,U+03BC,U+2010-2026,U+2030,U+2039-203A,U+2070-208F,\
U+20A0-20C0,U+2122,U+2212,U+221A,U+FFFD"
for face in DejaVuSans DejaVuSans-Bold DejaVuSansCondensed DejaVuSansCondensed-Bold; do
    if [[ ! -f $fonts/$face.ttf ]]; then
        # Every table and the hinting kept: the glyphs are drawn as from the whole face.
        pyftsubset "/usr/share/fonts/truetype/dejavu/$face.ttf" --output-file="$fonts/$face.ttf" \
            --unicodes="$characters" --layout-features='*' --drop-tables= --hinting-tables='*' \
            --notdef-outline --glyph-names --name-IDs='*' --legacy-kern 2>/dev/null
    fi
done

emcmake cmake -S . -B "$out/program" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$out/deps" -DCMAKE_FIND_ROOT_PATH="$out/deps" \
    -DQUILLO_BUILD_TESTS=OFF -DQUILLO_BUILD_BENCH=OFF -Dweb_fonts_dir="$fonts" "$@" >/dev/null
cmake --build "$out/program" -j "$jobs"

site=$out/site
rm -rf "$site"
mkdir -p "$site/icons" "$site/rates"
for file in index.html quillo_page.js quillo.webmanifest service_worker.js Quillo.htm quillo.js \
    quillo.wasm quillo.data; do
    cp "$out/program/web/$file" "$site/"
done
for size in 32 48 128 256; do
    rsvg-convert --width=$size --height=$size --output="$site/icons/quillo-$size.png" \
        resources/quillo.svg
done
echo "build-web.sh: the site is in $site"
