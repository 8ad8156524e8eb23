// The control interface of the device: start and stop, input injection, running until idle,
// and reading the screen.
#include "platform/device.h"

#include "platform/device_state.h"
#include "platform/gdi_state.h"
#include "platform/png_file.h"

namespace platform {

namespace {

// Keeps one process-wide record of the device, with functions that start it, feed it input, run it
// and read its screen. deviceStart brings up a backend before the objects drawn on the screen, and
// deviceStop tears both down. The inject functions only append events to the message queue, and
// these wait there until a message loop such as deviceRunUntilIdle pumps them. Pixel reads go
// through composedScreen().
struct DeviceRecord {
    bool running = false;
    DeviceOptions options;
    std::unique_ptr<DeviceBackend> backend;
    int lastQuitCode = 0;
};

DeviceRecord& device() {
    static DeviceRecord record;
    return record;
}

void queueInput(InputKind kind, int x, int y, wchar_t character) {
    messageQueue().input.push_back(InputEvent{kind, x, y, character});
}

}  // namespace

DeviceBackend* currentBackend() {
    return device().backend.get();
}

bool deviceStart(const DeviceOptions& options) {
    if (device().running) deviceStop();
    DeviceRecord& record = device();
    record.options = options;
    // A scale of 0 or -3 becomes 1.
    record.options.scale = std::max(options.scale, 1);
    record.backend = options.backend == Backend::sdl ? makeSdlBackend() : makeHeadlessBackend();
    // A null backend is caught before start is called on it. After a failure currentBackend() is
    // null again, but the rejected options stay readable through deviceOptions().
    if (!record.backend || !record.backend->start(record.options)) {
        record.backend.reset();
        return false;
    }
    record.running = true;
    resetInputPanel();
    createStockObjects();
    markScreenStale();
    createTaskbar();
    createInputPanel();
    return true;
}

void deviceStop() {
    DeviceRecord& record = device();
    destroyAllWindows();
    resetMenus();
    resetMenuBars();
    resetBoxes();
    resetResources();
    resetShell();
    resetGdiObjects();
    resetFonts();
    // The fresh queue drops unread input and the event source too, so a source must be set again
    // after a stop.
    messageQueue() = MessageQueue{};
    screenState() = ScreenState{};
    // Released last, so currentBackend() still gives the backend during the teardown above.
    record.backend.reset();
    record.running = false;
}

bool deviceRunning() {
    return device().running;
}
const DeviceOptions& deviceOptions() {
    return device().options;
}
HINSTANCE deviceInstance() {
    return toHandle<HINSTANCE>(0x400000);
}

void injectPenDown(int x, int y) {
    queueInput(InputKind::penDown, x, y, 0);
}
void injectPenMove(int x, int y) {
    queueInput(InputKind::penMove, x, y, 0);
}
void injectPenUp(int x, int y) {
    queueInput(InputKind::penUp, x, y, 0);
}
void injectTap(int x, int y) {
    injectPenDown(x, y);
    injectPenUp(x, y);
}
void injectChar(wchar_t character) {
    queueInput(InputKind::character, 0, 0, character);
}
void injectText(std::wstring_view text) {
    for (wchar_t c : text)
        injectChar(c);
}

void setEventSource(EventSource source) {
    messageQueue().eventSource = std::move(source);
}

bool deviceRunUntilIdle() {
    if (DeviceBackend* backend = currentBackend()) backend->pollInput();
    MSG msg;
    while (pumpMessage(msg, false) == PumpResult::message) {
        // WM_QUIT ends the run at once: later messages stay queued and the screen is not
        // presented.
        if (msg.message == WM_QUIT) {
            device().lastQuitCode = static_cast<int>(msg.wParam);
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    presentScreen();
    return true;
}

int deviceQuitCode() {
    return device().lastQuitCode;
}

int deviceWidth() {
    return device().options.width;
}
int deviceHeight() {
    return device().options.height;
}

COLORREF devicePixel(int x, int y) {
    const Surface& screen = composedScreen();
    // 0xFFFFFFFF marks a point off the screen; it cannot be a colour, as a COLORREF's top byte is
    // zero.
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0xFFFFFFFF;
    // Rows lie one after another: at width 240, point (5, 2) is index 2 * 240 + 5 = 485.
    return screen.pixels[static_cast<std::size_t>(y) * screen.width + x];
}

std::vector<COLORREF> deviceScreen() {
    return composedScreen().pixels;
}

bool deviceSavePng(const std::filesystem::path& file) {
    const Surface& screen = composedScreen();
    return writePng(file, screen.width, screen.height, screen.pixels);
}

}  // namespace platform
