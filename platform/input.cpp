// Input routing: pen events become WM_LBUTTONDOWN / WM_MOUSEMOVE / WM_LBUTTONUP for the window
// under the pen (or the one holding the capture), typed characters WM_CHAR for the focus
// window; while a menu or box is open only it takes input.
#include "platform/device_record.h"

namespace platform {

static Window* modalWindow() {
    auto& stack = device().messageQueue.modalStack;
    return stack.empty() ? nullptr : findWindow(stack.back());
}

static Window* penTarget(const InputEvent& event) {
    WindowManager& manager = device().windowManager;
    Window* captured = findWindow(manager.capture);
    Window* modal = modalWindow();
    if (modal) {
        // A tracked menu takes every pen event, inside it or not; a box only its own.
        if (modal->kind == WindowKind::popupMenu) return modal;
        if (captured == modal) return modal;
        Window* under = topWindowAt(event.x, event.y);
        return under == modal ? modal : nullptr;
    }
    if (captured) return captured;
    return topWindowAt(event.x, event.y);
}

static Window* characterTarget() {
    if (Window* modal = modalWindow()) return modal;
    if (Window* active = findWindow(device().windowManager.active)) return active;
    return topApplicationWindow();
}

bool routeInput(const InputEvent& event, MSG& msg) {
    MessageQueue& queue = device().messageQueue;
    if (event.kind == InputKind::character) {
        Window* target = characterTarget();
        if (!target) return false;
        msg = MSG{target->handle, WM_CHAR, static_cast<WPARAM>(event.character), 1, 0, {}};
        return true;
    }
    if (event.kind == InputKind::penMove && !queue.penDown) return false;
    Window* target = penTarget(event);
    UINT message = WM_MOUSEMOVE;
    if (event.kind == InputKind::penDown) {
        message = WM_LBUTTONDOWN;
        queue.penDown = true;
        if (target) device().windowManager.capture = target->handle;
    } else if (event.kind == InputKind::penUp) {
        message = WM_LBUTTONUP;
        queue.penDown = false;
        if (target && device().windowManager.capture == target->handle)
            device().windowManager.capture = nullptr;
    }
    if (!target) return false;
    RECT client = clientOnScreen(*target);
    WPARAM buttons = event.kind == InputKind::penUp ? 0 : 1;
    msg = MSG{target->handle,
              message,
              buttons,
              MAKELPARAM(event.x - client.left, event.y - client.top),
              0,
              POINT{event.x, event.y}};
    return true;
}

}  // namespace platform

using namespace platform;

HWND SetCapture(HWND window) {
    HWND previous = device().windowManager.capture;
    device().windowManager.capture = findWindow(window) ? window : nullptr;
    return previous;
}

HWND GetCapture() {
    return device().windowManager.capture;
}

BOOL ReleaseCapture() {
    device().windowManager.capture = nullptr;
    return TRUE;
}
