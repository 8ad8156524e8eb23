#!/usr/bin/env bash
# quillo.exe as a Windows user meets it, under Wine on a private Xvfb display with a window
# manager (openbox), in the Windows build's own Wine prefix:
# - Help (F1) opens the help page by its full path in the browser registered for .htm (a fake
#   one that notes how it was started), and a peghelp.exe in the folder the program was
#   started from is never run;
# - a second start with the same data folder ends with 0 and brings the first window back,
#   also from minimised; two starts at once give one window;
# - a screen reader's client in another process (msaa_client.exe) finds the 30 keys by name,
#   presses seven, plus, eight, equals and reads 15.00, and hears a value change;
# - Alt+C opens the category's menu with the current category lit (Down, Enter: the next one);
# - the end of the session (wineboot --end-session) saves the settings as Exit does;
# - a rates document cut short (from a server of the check's own on 127.0.0.1) ends the
#   download with its box, and Exit during a download that gets no answer ends the program
#   within 3 s.
# Every wait is bounded.
# Usage: tools/check_windows_desktop.sh [LINUX_BUILD [WINDOWS_BUILD]]   (default build/ and
#   build-windows/, both built: the Linux one gives the reference rates file)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/windows_check_helpers.sh
linux_build=${1:-build}
windows_build=${2:-build-windows}
exe=$PWD/$windows_build/quillo.exe
fake_browser=$PWD/$windows_build/tests/win32/fake_browser.exe
msaa_client=$PWD/$windows_build/tests/win32/msaa_client.exe
for file in "$linux_build/linux/quillo" "$exe" "$fake_browser" "$msaa_client"; do
    [[ -f $file ]] || { echo "check_windows_desktop.sh: $file is missing" >&2; exit 1; }
done
export WINEPREFIX=$PWD/$windows_build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wine64=/usr/lib/wine/wine64

work=$(mktemp -d)
pids=()
cleanup() {
    "$wine64" reg delete 'HKCR\.htm' /f >/dev/null 2>&1 || true
    "$wine64" reg delete 'HKCR\QuilloTestPage' /f >/dev/null 2>&1 || true
    # The latest first: the programs, then the window manager, then the display.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null
    # The prefix's server ends a little after its last program: the next check's start must
    # not meet it on its way out.
    timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
wait_for 10 "X display" test -s "$work/display"
export DISPLAY=:$(cat "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)

# The rates file of a first start, so that no start shows the box about a missing one.
printf 'exit\n' | "$linux_build/linux/quillo" --headless --data-dir "$work/reference" >/dev/null
new_data_folder() {
    mkdir -p "$1"
    cp "$work/reference/Currencies.txt" "$1/"
}

# start_quillo DATA_FOLDER [OPTION...]: quillo.exe started from $work/start; its pid in
# $started.
mkdir -p "$work/start"
start_quillo() {
    local folder=$1
    shift
    (cd "$work/start" && exec "$wine64" "$exe" --data-dir "$(windows_path "$folder")" "$@") \
        >>"$work/wine.log" 2>&1 &
    started=$!
    pids+=("$started")
}
visible_windows() { xdotool search --onlyvisible --name '^Quillo$' 2>/dev/null | wc -l; }
one_visible_window() { [[ $(visible_windows) -eq 1 ]]; }
has_ended() { ! kill -0 "$1" 2>/dev/null; }

echo "Help opens the page in the registered browser"
export QUILLO_FAKE_BROWSER_LOG
QUILLO_FAKE_BROWSER_LOG=$(windows_path "$work/browser.log")
# (In the machine's classes: Wine's shell reads no user's own.)
"$wine64" reg add 'HKCR\.htm' /ve /d QuilloTestPage /f >/dev/null
"$wine64" reg add 'HKCR\QuilloTestPage\shell\open\command' /ve \
    /d "\"$(windows_path "$fake_browser")\" \"%1\"" /f >/dev/null
cp "$fake_browser" "$work/start/peghelp.exe"
data=$work/data
new_data_folder "$data"
start_quillo "$data"
first=$started
wait_for 90 "main window" one_visible_window
window=$(xdotool search --onlyvisible --name '^Quillo$' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --window "$window" F1
wait_for 30 "start of the browser" test -s "$work/browser.log"
sleep 1
expected_page=$(windows_path "$data/Quillo.htm")
if ! grep -qixF "fake_browser.exe	$expected_page" "$work/browser.log"; then
    cat "$work/browser.log" >&2
    fail "the browser was not given the page $expected_page"
fi
if grep -qi '^peghelp' "$work/browser.log"; then
    fail "the peghelp.exe of the start folder was run"
fi

echo "a second start hands over to the first, which comes back from minimised"
xdotool windowminimize --sync "$window" 2>/dev/null || true
wait_for 10 "minimised window" bash -c "[[ \$(xdotool search --onlyvisible --name '^Quillo\$' | wc -l) -eq 0 ]]"
start_quillo "$data"
second=$started
wait_for 30 "end of the second start" has_ended "$second"
wait "$second" || fail "the second start ended with $?, not 0"
wait_for 10 "first window shown again" one_visible_window

echo "a screen reader reads and presses the keys"
timeout 120 "$wine64" "$msaa_client" || fail "the screen reader's check failed"

echo "Alt+C chooses the next category; the end of the session saves the settings"
window=$(xdotool search --onlyvisible --name '^Quillo$' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --delay 300 alt+c Down Return
xdotool key --delay 100 Escape
xdotool type --delay 100 "12+3x4"
sleep 1
"$wine64" wineboot --end-session >/dev/null 2>&1
wait_for 30 "end of quillo.exe at the end of the session" has_ended "$first"
grep -qx 'display=24.000000' "$data/Quillo.txt" ||
    fail "Quillo.txt does not hold the value 24: $(grep '^display=' "$data/Quillo.txt")"
# Area (2) was current: Volume (3) follows it.
grep -qx 'category=3' "$data/Quillo.txt" ||
    fail "Quillo.txt does not hold the category Volume: $(grep '^category=' "$data/Quillo.txt")"

echo "two starts at once give one window"
data=$work/data-twice
new_data_folder "$data"
start_quillo "$data"
one=$started
start_quillo "$data"
two=$started
wait_for 90 "main window" one_visible_window
wait_for 30 "end of one of the two starts" bash -c "! kill -0 $one 2>/dev/null || ! kill -0 $two 2>/dev/null"
sleep 2
one_visible_window || fail "$(visible_windows) windows for one data folder"
"$wine64" wineboot --end-session >/dev/null 2>&1
wait_for 30 "end of quillo.exe" bash -c "! kill -0 $one 2>/dev/null && ! kill -0 $two 2>/dev/null"
echo "a cut rates document ends the download; Exit ends a download without an answer"
# The server: /cut answers with the daily document cut in white space after an element (where
# a reader may stand still), /silent reads the request and never answers.
cat >"$work/server.py" <<'PYTHON'
import http.server, sys, time
document = open(sys.argv[1], "rb").read()
cut = document[:document.rfind(b"/>") + 4]
class Answer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == "/silent":
            time.sleep(60)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(cut)))
        self.end_headers()
        self.wfile.write(cut)
    def log_message(self, *arguments):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answer)
print(server.server_address[1], flush=True)
server.serve_forever()
PYTHON
timeout 300 python3 "$work/server.py" tests/fetch/data/ecb_daily.xml >"$work/port" &
pids+=($!)
wait_for 10 "rates server" test -s "$work/port"
port=$(cat "$work/port")
data=$work/data-cut
new_data_folder "$data"
start_quillo "$data" --rates-url "http://127.0.0.1:$port/cut"
cut_run=$started
wait_for 90 "main window" one_visible_window
window=$(xdotool search --onlyvisible --name '^Quillo$' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --delay 300 alt+m o
wait_for 30 "box at the end of the download of a cut document" \
    xdotool search --onlyvisible --name '^Currency rates refresh$'
"$wine64" wineboot --end-session >/dev/null 2>&1
wait_for 30 "end of quillo.exe" has_ended "$cut_run"
data=$work/data-silent
new_data_folder "$data"
start_quillo "$data" --rates-url "http://127.0.0.1:$port/silent" --rates-timeout 600
silent_run=$started
wait_for 90 "main window" one_visible_window
window=$(xdotool search --onlyvisible --name '^Quillo$' | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --delay 300 alt+m o
sleep 2
has_ended "$silent_run" && fail "quillo.exe ended when the download started"
xdotool key --delay 300 alt+m Up Return
asked=$SECONDS
wait_for 30 "end of quillo.exe after Exit during a download" has_ended "$silent_run"
((SECONDS - asked <= 3)) || fail "Exit during a download took $((SECONDS - asked)) s"
echo "the Windows program behaves as a desktop program"
