// The module's side of the host table: the layer's functions the backend calls, defined here
// (hidden in the module) as calls through the table the loader handed over, so that the
// backend's code names them as any file of the layer does.
#include <cstdlib>

#include "platform/device/output_scale.h"
#include "platform/device/sdl/sdl_module.h"
#include "platform/host/host_services.h"
#include "platform/user/resources.h"

namespace platform {

namespace {

// Set once, by the module's entry, before any backend exists.
const sdl::SdlHost* layerCalls = nullptr;

// No check for null here: useHost must have returned true before any function below is called, as
// each of them dereferences the pointer through this one.
const sdl::SdlHost& layer() {
    return *layerCalls;
}

}  // namespace

bool sdl::useHost(const SdlHost& table) {
    // Both sides compile these structs separately, so a differing size shows a differing layout.
    // Entries reordered or retyped at the same size pass unnoticed.
    if (table.recordSize != sizeof(DeviceRecord) || table.hostSize != sizeof(SdlHost)) return false;
    // The address is kept, not a copy, so the table must outlive every later call; the loader
    // passes a constant with static storage.
    layerCalls = &table;
    return true;
}

DeviceRecord& device() {
    return layer().device();
}
const DeviceOptions& deviceOptions() {
    return layer().deviceOptions();
}
void* openModule(const std::string& file, std::string& reason) {
    return layer().openModule(file, reason);
}

void injectPenDown(int x, int y) {
    layer().injectPenDown(x, y);
}
void injectPenMove(int x, int y) {
    layer().injectPenMove(x, y);
}
void injectPenUp(int x, int y) {
    layer().injectPenUp(x, y);
}
void injectChar(wchar_t character) {
    layer().injectChar(character);
}
// The view is passed on without a copy: its characters must last until the layer's call returns.
void injectText(std::wstring_view text) {
    layer().injectText(text);
}
// Nothing is queued here, so calls arrive in the order made: for key-pad 5, SdlKeyboard sends
// VK_NUMPAD0 + 5 here, then '5' through injectChar.
void injectKeyDown(UINT virtualKey, unsigned modifiers) {
    layer().injectKeyDown(virtualKey, modifiers);
}
void injectKeyUp(UINT virtualKey, unsigned modifiers) {
    layer().injectKeyUp(virtualKey, modifiers);
}
void injectWheel(int x, int y, int delta) {
    layer().injectWheel(x, y, delta);
}
bool takeCrossThreadPosts() {
    return layer().takeCrossThreadPosts();
}
// A wake function defined in the module stays callable, since the loader never unloads it.
void setCrossThreadWake(void (*wake)()) {
    layer().setCrossThreadWake(wake);
}

void presentScreen() {
    layer().presentScreen();
}
void composeOutputPart(const RECT& area, Surface& into) {
    layer().composeOutputPart(area, into);
}
Window* topApplicationWindow() {
    return layer().topApplicationWindow();
}
const std::vector<IconImage>* iconImagesOf(HICON icon) {
    return layer().iconImagesOf(icon);
}
int outputScaleTenths() {
    return layer().outputScaleTenths();
}
void setOutputScale(int tenths) {
    layer().setOutputScale(tenths);
}
int toOutput(int v) {
    return layer().toOutput(v);
}
int fromOutput(int p) {
    return layer().fromOutput(p);
}

void requestTopWindowClose(bool unattended) {
    layer().requestTopWindowClose(unattended);
}
bool closeOnStopSignal() {
    return layer().closeOnStopSignal();
}
// Control does not return to the caller: should the layer's call come back, abort ends the
// process.
void endAfterDisplayLoss() {
    layer().endAfterDisplayLoss();
    std::abort();  // it ends the process itself
}

// The qualified name must match an earlier declaration, so a changed signature fails to compile
// rather than adding an overload.
bool host::pollRaiseRequest() {
    return layer().pollRaiseRequest();
}
int host::endpointFd() {
    return layer().endpointFd();
}
int host::stopSignalFd() {
    return layer().stopSignalFd();
}
void host::refuseUnnamedSessionBus() {
    layer().refuseUnnamedSessionBus();
}

AccessibleNode accessibleTree(const std::wstring& applicationName) {
    return layer().accessibleTree(applicationName);
}
bool pressAccessible(const AccessibleNode& node) {
    return layer().pressAccessible(node);
}

}  // namespace platform

// Defined outside the namespace, where callers expect the global name; the loader fills
// postMessage with the layer's own PostMessageW.
BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return platform::layer().postMessage(window, message, wParam, lParam);
}
