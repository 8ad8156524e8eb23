#!/usr/bin/env bash
# Checks the Debian package as a distribution and a user get it: builds it twice
# (tools/package.sh, in two folders, with SOURCE_DATE_EPOCH from the last commit; the first
# runs the tests, the second is a nocheck build) and compares the two bit for bit, source
# package included, runs lintian on the binary and source packages and hardening-check on the
# program and its modules, compares the package's contents with the expected files, installs it
# with apt-get (which brings its dependencies), runs the installed program headless and has it
# load its window module, renders the installed manual page with every groff warning on,
# validates the desktop entry and the metainfo, removes the package and checks that nothing of
# it is left. Runs as root, as it installs into /usr; a quillo package that is already installed
# is left alone and the check refuses to run.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "check_package: $*" >&2; exit 1; }
[[ $(id -u) -eq 0 ]] || fail "run as root: the check installs the package into /usr"
if dpkg-query -W -f='${Status}' quillo 2>/dev/null | grep -q "install ok installed"; then
    fail "a quillo package is installed already; remove it first"
fi
bash tools/deps.sh package-check

app_id=$(sed -n 's/^set(QUILLO_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
version=$(sed -n 's/^project(Quillo VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[[ -n $app_id && -n $version ]] || fail "cannot read the id and version from CMakeLists.txt"
[[ $(dpkg-parsechangelog -S Version) == "$version" ]] ||
    fail "debian/changelog's version is not the program's version $version"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) || fail "the check builds a commit of a git clone"
export SOURCE_DATE_EPOCH

echo "-- building the package twice"
deb=$(OUT_DIR=build-package bash tools/package.sh | tail -n 1)
echo "$deb"
# The first build ran the tests (dh_auto_test); the second, in another folder, time zone and
# umask, is told not to (nocheck builds no test either): what it makes must be the same bytes.
again=$(export OUT_DIR=build-package-again TZ=Pacific/Kiritimati DEB_BUILD_OPTIONS=nocheck
        umask 0002
        bash tools/package.sh | tail -n 1)
first_dir=$(dirname "$deb")
again_dir=$(dirname "$again")
grep -q "tests passed" "$first_dir"/quillo_*.build || fail "the package build ran no tests"
if grep -q "tests passed" "$again_dir"/quillo_*.build; then
    fail "the package build ran the tests with DEB_BUILD_OPTIONS=nocheck"
fi
for file in "$first_dir"/*.deb "$first_dir"/*.dsc "$first_dir"/*.tar.xz; do
    if ! cmp -s "$file" "$again_dir/${file##*/}"; then
        case $file in
            *.deb) diff <(dpkg-deb -c "$file") <(dpkg-deb -c "$again_dir/${file##*/}") || true ;;
            *.tar.xz) diff <(tar -tvJf "$file") <(tar -tvJf "$again_dir/${file##*/}") || true ;;
        esac
        fail "${file##*/} differs between two builds of the same commit"
    fi
done
echo "reproducible: $(cd "$first_dir" && sha256sum -- *.deb *.dsc *.tar.xz)"
if grep "warning:" "$first_dir"/quillo_*.build; then fail "the package's build log has warnings"; fi

echo "-- lintian"
# An error, a warning or a pedantic tag fails the check.
lintian --pedantic --fail-on error,warning,pedantic "$first_dir/quillo_${version}_"*.changes \
    "$first_dir/quillo_$version.dsc" 2> >(grep -v '^running with root privileges' >&2)

echo "-- contents"
module_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/quillo
atk_module=$module_dir/platform_atk.so
download_module=$module_dir/fetch_curl.so
sdl_module=$module_dir/platform_sdl.so
expected=(
    /usr/bin/quillo
    "/usr/share/applications/$app_id.desktop"
    /usr/share/doc/quillo/changelog.gz
    /usr/share/doc/quillo/copyright
    "/usr/share/metainfo/$app_id.metainfo.xml"
    /usr/share/man/man1/quillo.1.gz
    /usr/share/quillo/Quillo.htm
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    "$atk_module"
    "$download_module"
    "$sdl_module"
)
for size in 16 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
# The files of the package (directories end with a slash and are left out).
packed=$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed -n 's|^\./|/|; /[^/]$/p' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [[ $packed != "$wanted" ]]; then
    diff <(echo "$wanted") <(echo "$packed") || true
    fail "the package does not hold the expected files (< expected, > packed)"
fi
[[ $(dpkg-deb -f "$deb" Package) == quillo ]] || fail "the package is not named quillo"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package version is not $version"
# The window module's libraries, read from the module: the program itself links neither.
for library in libsdl2 libx11; do
    dpkg-deb -f "$deb" Depends | grep -q "$library" || fail "the dependencies were not read from the binaries"
done
# fontconfig is loaded (dlopen) only when a font is not in the cache, FreeType and libpng at the
# first text or picture drawn, so no binary names them.
for library in libfontconfig1 libfreetype6 libpng16-16; do
    dpkg-deb -f "$deb" Depends | grep -q "$library" || fail "the package does not depend on $library"
done
[[ -f $first_dir/quillo-dbgsym_${version}_$(dpkg-deb -f "$deb" Architecture).deb ]] ||
    fail "no debug-symbols package was made"

echo "-- installing"
trap 'apt-get purge -y -qq quillo >/dev/null 2>&1 || true' EXIT
# Without the recommended xdg-utils and what it brings: the check leaves the machine, on which
# the tests run, as it found it, and it starts no browser.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb"
[[ $(command -v quillo) == /usr/bin/quillo ]] || fail "quillo is not /usr/bin/quillo on PATH"

echo "-- hardening"
# Control-flow protection is left out: the program is compiled with it, but the C library's
# start files on Debian 12 are not, so no program linked with them is marked as protected.
hardening-check --nocfprotection /usr/bin/quillo
# The modules are built with the same flags, but their only copies from the C library are those
# of std::string, std::wstring and std::vector, of sizes not known when compiled, which fortify
# leaves unchecked.
hardening-check --nocfprotection --nofortify "$atk_module" "$download_module" "$sdl_module"

echo "-- the installed program"
for option in --version -V; do
    [[ $(quillo $option) == "quillo $version" ]] || fail "quillo $option printed $(quillo $option)"
done
quillo --help | grep -q '^Usage: quillo' || fail "quillo --help printed no usage"
[[ $(quillo -h) == "$(quillo --help)" ]] || fail "quillo -h differs from quillo --help"
scratch=$(mktemp -d)
trap 'apt-get purge -y -qq quillo >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
# A home of its own: the data folder is then the default one, ~/.local/share/quillo.
printf 'type 12+3x4\nshow\nscreenshot %s/shot.png\nexit\n' "$scratch" |
    env -i PATH=/usr/bin:/bin HOME="$scratch" quillo --headless >"$scratch/out.txt"
grep -qx 'value1: 24.00' "$scratch/out.txt" || fail "the script did not compute 12+3x4 = 24"
file "$scratch/shot.png" | grep -q 'PNG image data, 240 x 320' || fail "no 240 x 320 screenshot"
cmp -s "$scratch/.local/share/quillo/Quillo.htm" /usr/share/quillo/Quillo.htm ||
    fail "the help page written to the data folder differs from the installed one"
[[ -f $scratch/.local/share/quillo/Quillo.txt ]] || fail "exit did not save the settings"
[[ -s $scratch/.cache/quillo/Fonts.txt ]] || fail "the run did not keep the font files it found"
# The installed download module: a fetch from a server of the check's own on 127.0.0.1.
mkdir "$scratch/www"
printf '2024-04-30\nEUR 1\nUSD 1.0745\n' >"$scratch/www/rates.txt"
python3 -u -m http.server --bind 127.0.0.1 --directory "$scratch/www" 0 >"$scratch/server.txt" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; apt-get purge -y -qq quillo >/dev/null 2>&1 || true
      rm -rf "$scratch"' EXIT
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$scratch/server.txt")
    [[ -n $port ]] && break
    sleep 0.1
done
[[ -n $port ]] || fail "the loopback server did not start"
env -i PATH=/usr/bin:/bin HOME="$scratch" NO_PROXY=127.0.0.1 \
    quillo --rates-url "http://127.0.0.1:$port/rates.txt" --fetch-rates >"$scratch/fetch.txt" ||
    fail "the installed program could not download the rates"
grep -q '^2 rates dated 2024-04-30 written to ' "$scratch/fetch.txt" ||
    fail "the installed program did not download the rates: $(cat "$scratch/fetch.txt")"
kill "$server"
trap 'apt-get purge -y -qq quillo >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
# A window run without a display: the installed window module is found and loaded, and it is
# the module that finds no display.
env -i PATH=/usr/bin:/bin HOME="$scratch" quillo 2>"$scratch/err.txt" && fail "a window opened without a display"
grep -q 'cannot open a display' "$scratch/err.txt" ||
    fail "the installed window module was not loaded: $(cat "$scratch/err.txt")"

# The package's own autopkgtest, against the installed program.
AUTOPKGTEST_TMP="$scratch/autopkgtest" bash debian/tests/installed-program ||
    fail "the autopkgtest debian/tests/installed-program failed"

echo "-- the manual page"
page=/usr/share/man/man1/quillo.1.gz
zcat "$page" | LC_ALL=C.UTF-8 groff -ww -z -man -Tutf8 2>"$scratch/groff.txt"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" >"$scratch/man.txt" 2>>"$scratch/groff.txt"
if [[ -s $scratch/groff.txt ]]; then cat "$scratch/groff.txt"; fail "groff warns about the page"; fi
grep -q '^EXIT STATUS' "$scratch/man.txt" || fail "man -l did not render the page"

echo "-- desktop entry and metainfo"
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --pedantic --no-net "/usr/share/metainfo/$app_id.metainfo.xml"

echo "-- removing"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quillo
trap 'rm -rf "$scratch"' EXIT
if dpkg-query -W -f='${Status}' quillo 2>/dev/null | grep -q "install ok installed"; then
    fail "quillo is still installed"
fi
for path in "${expected[@]}" "$module_dir" /usr/share/quillo /usr/share/doc/quillo; do
    [[ ! -e $path ]] || fail "$path is left after the removal"
done
echo "the package checks out"
