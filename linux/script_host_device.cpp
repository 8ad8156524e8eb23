// The script runner's host on Linux: the stand-in's headless device, its input queue, its
// menus and boxes, and the screen it composes.
#include "linux/script_host.h"

#include "app/app_shell.h"
#include "app/rates_download.h"
#include "linux/stop_wait.h"
#include "platform/device/device.h"

namespace quillo::script_host {

namespace {

// Carries the script runner's requests to the headless device, mostly as one platform call each.
// start comes first: it keeps the announcer in a static, where the box hook, which captures
// nothing, finds it. Control then comes back through the step, installed as the device's event
// source, and through that hook. The end of a download sets off a notice, which waitForDownload
// waits on.
BoxAnnouncer& announcer() {
    static BoxAnnouncer announce = nullptr;
    return announce;
}

EndNotice& downloadEnded() {
    static EndNotice* notice = new EndNotice();  // the worker may notify until the process ends
    return *notice;
}

void noticeDownloadEnded() {
    downloadEnded().notify();
}

}  // namespace

void start(IdleStep step, BoxAnnouncer announce) {
    announcer() = announce;
    setRatesDownloadEndedHook(noticeDownloadEnded);
    platform::setEventSource(step);
    platform::setBoxHook([](const platform::BoxOpened& box) {
        announcer()(box.kind == platform::BoxKind::dialog ? BoxKind::dialog : BoxKind::messageBox,
                    box.title, box.text);
        return platform::BoxReply::answerOk;
    });
}

void stopBeforeExit() {
    platform::deviceStop();
}

bool waitForDownload() {
    // waitUnlessStopped is true for a stop, so its answer is turned round. Without a pipe it
    // returns false at once; this then gives true, and the runner's waitForRatesDownload is left
    // to do the waiting.
    return !downloadEnded().waitUnlessStopped();
}

bool onScreen(int x, int y) {
    return x < platform::deviceWidth() && y < platform::deviceHeight();
}

// The device's windows have a border of equal width on every side.
POINT clientToScreen(POINT client) {
    HWND window = app().mainWindow;
    RECT outer{};
    RECT inner{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &inner);
    // The client rectangle starts at 0, so inner.right is its width. An outer width of 240 and a
    // client width of 236 give a border of 2; with the window at (0, 26), client point (10, 20)
    // becomes (12, 48).
    const LONG border = ((outer.right - outer.left) - inner.right) / 2;
    return POINT{outer.left + border + client.x, outer.top + border + client.y};
}

bool pen(Pen action, int x, int y, std::string&) {
    if (action == Pen::tap) platform::injectTap(x, y);
    if (action == Pen::down) platform::injectPenDown(x, y);
    if (action == Pen::up) platform::injectPenUp(x, y);
    return true;
}

void typeChar(wchar_t character) {
    platform::injectChar(character);
}

void keyDown(UINT virtualKey, unsigned modifiers) {
    platform::injectKeyDown(virtualKey, modifiers);
}

void keyUp(UINT virtualKey) {
    platform::injectKeyUp(virtualKey);
}

std::vector<std::wstring> menuBarButtons() {
    std::vector<std::wstring> texts;
    for (const auto& button : platform::deviceMenuBarButtons())
        texts.push_back(button.text);
    return texts;
}

void openMenuBarButton(int index) {
    const auto buttons = platform::deviceMenuBarButtons();
    // An index outside the list makes no tap; the runner's next idle call then finds no menu open
    // and fails the line.
    if (index < 0 || static_cast<std::size_t>(index) >= buttons.size()) return;
    const RECT& r = buttons[static_cast<std::size_t>(index)].rect;
    platform::injectTap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

bool menuOpen() {
    return platform::deviceOpenMenu().has_value();
}

std::optional<int> findOpenMenuItem(const std::wstring& text) {
    return platform::deviceFindMenuItem(text);
}

MenuStep chooseOpenMenuItem(int index) {
    // The device chooses at once or not at all, so MenuStep::again is not used here.
    return platform::deviceChooseMenuItem(index) ? MenuStep::done : MenuStep::refused;
}

void cancelOpenMenu() {
    platform::deviceCancelMenu();
}

bool saveScreenshot(const std::string& file) {
    return platform::deviceSavePng(file);
}

}  // namespace quillo::script_host
