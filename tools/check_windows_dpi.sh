#!/usr/bin/env bash
# quillo.exe's window by the screen's DPI, under Wine on a private 1920 x 1200 Xvfb display (no
# window manager: the window's X geometry is then its own), in the Windows build's own prefix:
# - at 96 dpi it starts at scale 2; resized, it draws the largest scale that fits, and the end
#   of the session keeps its size and place, which the next start restores;
# - at 192 dpi (the prefix's LogPixels) it starts at scale 4, and its client area is the
#   headless screenshot at scale 4 (drawn anew at that scale, not magnified).
# Every wait is bounded; the prefix's DPI is set back to 96 at the end.
# Usage: tools/check_windows_dpi.sh [LINUX_BUILD [WINDOWS_BUILD]]   (default build/ and
#   build-windows/, both built: the Linux one gives the reference pictures and the tools)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/windows_check_helpers.sh
linux_build=${1:-build}
windows_build=${2:-build-windows}
exe=$PWD/$windows_build/quillo.exe
for file in "$linux_build/linux/quillo" "$linux_build/tools/x_screenshot" \
            "$linux_build/tools/compare_screens" "$exe"; do
    [[ -f $file ]] || { echo "check_windows_dpi.sh: $file is missing" >&2; exit 1; }
done
export WINEPREFIX=$PWD/$windows_build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wine64=/usr/lib/wine/wine64
dpi_key='HKCU\Control Panel\Desktop'
state_file=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Quillo/Window.txt

work=$(mktemp -d)
pids=()
cleanup() {
    "$wine64" wineboot --end-session >/dev/null 2>&1 || true
    "$wine64" reg delete "$dpi_key" /v LogPixels /f >/dev/null 2>&1 || true
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null
    rm -f "$state_file"
    timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null || true
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
wait_for 10 "X display" test -s "$work/display"
export DISPLAY=:$(cat "$work/display")

printf 'exit\n' | "$linux_build/linux/quillo" --headless --data-dir "$work/reference" >/dev/null
data=$work/data
mkdir -p "$data"
cp "$work/reference/Currencies.txt" "$data/"

# start_quillo: quillo.exe on the data folder, its window in $window, its X geometry in
# X, Y, WIDTH, HEIGHT (the menu bar above the client area).
start_quillo() {
    "$wine64" "$exe" --data-dir "$(windows_path "$data")" >>"$work/wine.log" 2>&1 &
    program=$!
    pids+=("$program")
    wait_for 90 "main window" xdotool search --onlyvisible --name '^Quillo$'
    window=$(xdotool search --onlyvisible --name '^Quillo$' | head -1)
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
}
end_session() {
    "$wine64" wineboot --end-session >/dev/null 2>&1
    wait_for 30 "end of quillo.exe at the end of the session" bash -c "! kill -0 $program 2>/dev/null"
}

echo "96 dpi: scale 2, resized, restored"
rm -f "$state_file"
start_quillo
[[ $WIDTH -eq 476 ]] || fail "the window is $WIDTH pixels wide at 96 dpi, not 476 (scale 2)"
xdotool windowsize --sync "$window" 700 800 2>/dev/null || xdotool windowsize "$window" 700 800
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
resized="$X $Y $WIDTH $HEIGHT"
end_session
[[ -f $state_file ]] || fail "no $state_file after the end of the session"
grep -qx "width=$WIDTH" "$state_file" || fail "Window.txt does not hold the width $WIDTH"
start_quillo
[[ "$X $Y $WIDTH $HEIGHT" == "$resized" ]] ||
    fail "restored at $X $Y $WIDTH $HEIGHT, not at $resized"
end_session

echo "192 dpi: scale 4, drawn at that scale"
rm -f "$state_file"
"$wine64" reg add "$dpi_key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null
printf 'type 12+3x4\nscreenshot %s\nexit\n' "$work/headless.png" |
    "$linux_build/linux/quillo" --headless --scale 4 --data-dir "$work/linux-data" >/dev/null
start_quillo
[[ $WIDTH -eq 952 ]] || fail "the window is $WIDTH pixels wide at 192 dpi, not 952 (scale 4)"
client_height=1064
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --delay 100 Escape
xdotool type --delay 100 "12+3x4"
sleep 2
"$linux_build/tools/x_screenshot" "$DISPLAY" "$work/window.png"
echo -n "client area against the headless screenshot at scale 4: "
"$linux_build/tools/compare_screens" "$work/headless.png" 4 108 "$work/window.png" "$X" \
    $((Y + HEIGHT - client_height)) 952 "$client_height" 10
end_session
echo "the window follows the DPI, its size and its place"
