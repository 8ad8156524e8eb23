// The control interface of the device: start and stop, input injection, running until idle,
// and reading the screen.
#include "platform/device/device.h"

#include <algorithm>
#include <optional>

#include "platform/device/device_record.h"
#include "platform/device/output_scale.h"
#include "platform/device/png_file.h"
#include "platform/host/host_services.h"

namespace platform {

namespace {

// Made at first use. A stop destroys it and makes a fresh one, so nothing a module kept survives.
// Handle values are not part of it: they keep counting, so that a handle from an earlier run never
// names an object of a later one.
std::optional<DeviceRecord>& deviceSlot() {
    static std::optional<DeviceRecord> slot{std::in_place};
    return slot;
}

void queueInput(InputKind kind, int x, int y, wchar_t character) {
    device().messageQueue.input.push_back(InputEvent{kind, x, y, character});
}

}  // namespace

DeviceBackend* currentBackend() {
    return device().backend.get();
}

DeviceRecord& device() {
    return *deviceSlot();
}

bool deviceStart(const DeviceOptions& options) {
    if (device().running) deviceStop();
    DeviceRecord& record = device();
    record.options = options;
    // The sdl backend may choose another scale to fit the display.
    record.screen.scaleTenths = kScaleStepsPerUnit * std::clamp(options.scale, 1, 16);
    // Before the backend starts, so that no library takes the signals first; one that came
    // before this start is not this run's.
    if (record.options.closeOnStopSignals && host::catchStopSignals()) host::takeStopSignal();
    record.backend = options.backend == Backend::sdl   ? makeSdlBackend()
                     : options.backend == Backend::web ? makeWebBackend()
                                                       : makeHeadlessBackend();
    if (!record.backend || !record.backend->start(record.options)) {
        record.startFailure = record.backend ? StartFailure::noDisplay : StartFailure::noBackend;
        record.backend.reset();
        return false;
    }
    record.startFailure = StartFailure::none;
    record.running = true;
    record.inputPanel.up = record.options.inputPanelUp;
    createStockObjects();
    markScreenStale();
    createTaskbar();
    createInputPanel();
    return true;
}

// Gives up the windows, drawing objects, fonts, resources, the backend and its window at once.
void deviceStop() {
    if (device().shell.publishedBy) host::unpublishEndpoint();
    closeProcessHandles();
    deviceSlot().emplace();
}

bool deviceRunning() {
    return device().running;
}
StartFailure deviceStartFailure() {
    return device().startFailure;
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
void injectKeyDown(UINT virtualKey, unsigned modifiers) {
    InputEvent event{InputKind::keyDown};
    event.virtualKey = virtualKey;
    event.modifiers = modifiers;
    device().messageQueue.input.push_back(event);
}
void injectKeyUp(UINT virtualKey, unsigned modifiers) {
    InputEvent event{InputKind::keyUp};
    event.virtualKey = virtualKey;
    event.modifiers = modifiers;
    device().messageQueue.input.push_back(event);
}
void injectWheel(int x, int y, int delta) {
    InputEvent event{InputKind::wheel, x, y};
    event.wheelDelta = delta;
    device().messageQueue.input.push_back(event);
}

void setEventSource(EventSource source) {
    device().messageQueue.eventSource = std::move(source);
}

bool deviceRunUntilIdle() {
    if (DeviceBackend* backend = currentBackend()) backend->pollInput();
    MSG msg;
    while (pumpMessage(msg, false) == PumpResult::message) {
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
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0xFFFFFFFF;
    return screen.pixels[static_cast<std::size_t>(y) * screen.width + x];
}

std::vector<COLORREF> deviceScreen() {
    return composedScreen().pixels;
}

bool deviceSavePng(const std::filesystem::path& file) {
    const Surface& image = composedOutput();
    return writePng(file, image.width, image.height, image.pixels);
}

std::optional<WindowPlace> deviceWindowPlace() {
    DeviceBackend* backend = currentBackend();
    return backend ? backend->windowPlace() : std::nullopt;
}

double deviceOutputScale() {
    return outputScaleTenths() / static_cast<double>(kScaleStepsPerUnit);
}
int deviceOutputWidth() {
    return composedOutput().width;
}
int deviceOutputHeight() {
    return composedOutput().height;
}

COLORREF deviceOutputPixel(int x, int y) {
    const Surface& image = composedOutput();
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0xFFFFFFFF;
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

}  // namespace platform
