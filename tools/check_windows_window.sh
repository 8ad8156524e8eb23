#!/usr/bin/env bash
# The Windows program in a real window: quillo.exe under Wine on a private Xvfb display (96 dpi:
# the device drawn at scale 2). It types 12+3x4 with xdotool, compares the client area with the
# headless screenshot of the same input at the same scale (no row or column may differ over
# half its length, under 10 % of the pixels may: the
# glyphs of another default face), chooses Menu, Exit, and checks that Quillo.txt is byte for
# byte the headless run's. Every wait is bounded.
# Usage: tools/check_windows_window.sh [LINUX_BUILD [WINDOWS_BUILD]]   (default build/ and
#   build-windows/, both built: the Linux one gives the headless reference and the tools)
set -euo pipefail
# The tools, Wine and the tests in a UTF-8 locale, whatever the caller's.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
. tools/windows_check_helpers.sh
linux_build=${1:-build}
windows_build=${2:-build-windows}
exe=$windows_build/quillo.exe
for file in "$linux_build/linux/quillo" "$linux_build/tools/x_screenshot" \
            "$linux_build/tools/compare_screens" "$exe"; do
    [[ -x $file || -f $file ]] || { echo "check_windows_window.sh: $file is missing" >&2; exit 1; }
done
# The handheld's client area (the screen but the taskbar, the menu bar and a 1 pixel border)
# at scale 2, and where the headless screenshot at that scale has it.
client_width=476
client_height=532
headless_x=2
headless_y=54

work=$(mktemp -d)
xvfb=""
wine=""
cleanup() {
    [[ -n $wine ]] && kill "$wine" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

echo "headless reference"
printf 'type 12+3x4\nscreenshot %s\nexit\n' "$work/headless.png" |
    "$linux_build/linux/quillo" --headless --scale 2 --data-dir "$work/linux-data" >/dev/null

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
wait_for 10 "X display" test -s "$work/display"
export DISPLAY=:$(cat "$work/display")

echo "quillo.exe under Wine"
# Not while the prefix's server of an earlier check is still on its way out.
WINEPREFIX=$PWD/$windows_build/wine-prefix timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null || true
mkdir -p "$work/windows-data"
# A first start: no window place of an earlier run.
rm -f "$windows_build/wine-prefix/drive_c/users/$(id -un)/AppData/Local/Quillo/Window.txt"
wine_folder="Z:${work//\//\\}\\windows-data"
WINEPREFIX=$PWD/$windows_build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
    /usr/lib/wine/wine64 "$exe" --data-dir "$wine_folder" >"$work/wine.log" 2>&1 &
wine=$!
# A first start has no rates file: the box says so, and Enter closes it. The box can be found
# before it is mapped or has the focus, and a key sent then is lost: Enter goes to the box
# again until the default rates file is there.
wait_for 90 "box about the missing rates file" \
    xdotool search --onlyvisible --name "^Missing Currencies$"
rates_file=$work/windows-data/Currencies.txt
close_box() {
    [[ -f $rates_file ]] && return 0
    local box
    box=$(xdotool search --onlyvisible --name "^Missing Currencies$" | head -1)
    if [[ -n $box ]]; then
        xdotool windowfocus "$box" 2>/dev/null || true
        xdotool key Return
    fi
    sleep 1
    [[ -f $rates_file ]]
}
wait_for 60 "default rates file after Enter in the box" close_box
wait_for 60 "main window" xdotool search --onlyvisible --name '^Quillo$'
window=$(xdotool search --onlyvisible --name '^Quillo$' | head -1)

# The client area in the window's X frame: centred, the menu above it.
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(((WIDTH - client_width) / 2))
client_x=$((X + border))
client_y=$((Y + HEIGHT - border - client_height))

screenshot() { "$linux_build/tools/x_screenshot" "$DISPLAY" "$1"; }
screenshot "$work/before.png"
# Without a window manager the keyboard goes where X puts the focus: on the window.
xdotool windowfocus "$window" 2>/dev/null || true
xdotool type --delay 100 "12+3x4"
# Typed once the client area has changed and then holds still.
settled() {
    screenshot "$work/now.png"
    ! "$linux_build/tools/compare_screens" "$work/before.png" "$client_x" "$client_y" \
        "$work/now.png" "$client_x" "$client_y" "$client_width" "$client_height" 0.01 ||
        return 1
    [[ -f $work/last.png ]] && "$linux_build/tools/compare_screens" "$work/last.png" \
        "$client_x" "$client_y" "$work/now.png" "$client_x" "$client_y" "$client_width" \
        "$client_height" 0.01
    local held=$?
    cp "$work/now.png" "$work/last.png"
    return $held
}
wait_for 60 "settled window after typing" settled
echo -n "client area against the headless screenshot: "
"$linux_build/tools/compare_screens" "$work/headless.png" "$headless_x" "$headless_y" \
    "$work/now.png" "$client_x" "$client_y" "$client_width" "$client_height" 10

# Menu, Exit: Alt+M opens Menu, Up from its first item reaches its last, Exit.
xdotool key --window "$window" --delay 300 alt+m Up Return
wait_for 30 "end of quillo.exe after Exit" bash -c "! kill -0 $wine"
wine=""
if ! cmp "$work/linux-data/Quillo.txt" "$work/windows-data/Quillo.txt"; then
    echo "check_windows_window.sh: Quillo.txt differs from the headless run's" >&2
    exit 1
fi
echo "Quillo.txt is byte for byte the headless run's"
