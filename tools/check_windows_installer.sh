#!/usr/bin/env bash
# The installer's round trip under Wine, in the Windows build's own prefix, on a private Xvfb
# display: a silent install (/S) puts the program, its Start-menu entry and its uninstall
# entry in place for the user alone; the installed program starts and saves its settings in
# the user's data folder (%APPDATA%\Quillo); the silent uninstall removes every installed file,
# the Start-menu entry and the uninstall entry, and leaves the data folder as it was. Every
# wait is bounded.
# Usage: tools/check_windows_installer.sh [LINUX_BUILD [WINDOWS_BUILD]]   (default build/ and
#   build-windows/, both built: the Linux one gives the reference rates file)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/windows_check_helpers.sh
linux_build=${1:-build}
windows_build=${2:-build-windows}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")
installer=$PWD/$windows_build/quillo-$version-windows-x86_64-setup.exe
[[ -f $installer ]] || { echo "check_windows_installer.sh: $installer is missing" >&2; exit 1; }
export WINEPREFIX=$PWD/$windows_build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wine64=/usr/lib/wine/wine64
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillo'

work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null
    # The prefix's server ends a little after its last program: the next check's start must
    # not meet it on its way out.
    timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A folder of the prefix, named by its Windows variable, as a Linux path.
prefix_folder() {
    local windows
    windows=$("$wine64" cmd /c "echo %$1%" | tr -d '\r')
    "$wine64" winepath -u "$windows" | tr -d '\r'
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
wait_for 10 "X display" test -s "$work/display"
export DISPLAY=:$(cat "$work/display")

local_data=$(prefix_folder LOCALAPPDATA)
roaming=$(prefix_folder APPDATA)
install_dir=$local_data/Programs/Quillo
shortcut=$roaming/Microsoft/Windows/Start\ Menu/Programs/Quillo.lnk
data=$roaming/Quillo
# The user's data folder of this prefix is this check's own: no other check uses it.
rm -rf "$data" "$install_dir"
mkdir -p "$data"
printf 'exit\n' | "$linux_build/linux/quillo" --headless --data-dir "$work/reference" >/dev/null
cp "$work/reference/Currencies.txt" "$data/"

echo "silent install"
timeout 120 "$wine64" "$installer" /S || fail "the installer ended with $?"
for file in quillo.exe Quillo.htm README.txt LICENSE.txt uninstall.exe; do
    [[ -f $install_dir/$file ]] || fail "$install_dir/$file was not installed"
done
[[ -f $shortcut ]] || fail "no Start-menu entry $shortcut"
"$wine64" reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
    fail "no uninstall entry $uninstall_key"

echo "the installed program starts and saves"
"$wine64" "$install_dir/quillo.exe" >"$work/wine.log" 2>&1 &
program=$!
pids+=("$program")
wait_for 90 "window of the installed program" xdotool search --onlyvisible --name '^Quillo$'
window=$(xdotool search --onlyvisible --name '^Quillo$' | head -1)
xdotool windowfocus "$window" 2>/dev/null || true
xdotool type --delay 100 "7x6"
sleep 1
"$wine64" wineboot --end-session >/dev/null 2>&1
wait_for 30 "end of the installed program" bash -c "! kill -0 $program 2>/dev/null"
grep -qx 'display=42.000000' "$data/Quillo.txt" || fail "the settings were not saved in $data"
cp "$data/Quillo.txt" "$work/saved.txt"

echo "silent uninstall"
# The uninstaller runs a copy of itself from the temporary folder and ends at once: the
# removal is done when the install folder is gone.
timeout 60 "$wine64" "$install_dir/uninstall.exe" /S || fail "the uninstaller ended with $?"
wait_for 60 "removal of $install_dir" bash -c "[[ ! -e '$install_dir' ]]"
[[ ! -e $shortcut ]] || fail "the Start-menu entry is still there"
if "$wine64" reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstall entry is still there"
fi
cmp -s "$work/saved.txt" "$data/Quillo.txt" || fail "the uninstall changed the settings"
[[ -f $data/Currencies.txt ]] || fail "the uninstall removed the rates file"
rm -rf "$data"
echo "the installer installs, the program runs, the uninstaller removes what was installed"
