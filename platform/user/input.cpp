// Input routing: pen events become WM_LBUTTONDOWN / WM_MOUSEMOVE / WM_LBUTTONUP for the window
// under the pen (or the one holding the capture), typed characters WM_CHAR for the focus
// window, keys WM_KEYDOWN and WM_KEYUP (WM_SYSKEYDOWN and WM_SYSKEYUP for Alt, F10 and with Alt)
// and the wheel WM_MOUSEWHEEL for the focus window too; while a menu or box is open only it
// takes input.
#include "platform/device/device_record.h"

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

static MSG keyMessage(HWND target, const InputEvent& event) {
    const bool up = event.kind == InputKind::keyUp;
    bool system =
        event.virtualKey == VK_F10 || event.virtualKey == VK_MENU || (event.modifiers & kAltHeld);
    // lParam: a repeat count of 1, the context bit (29) while Alt is held, and for a key-up
    // the previous-state and transition bits (30, 31).
    LPARAM flags =
        1 | ((event.modifiers & kAltHeld) ? (LPARAM{1} << 29) : 0) | (up ? (LPARAM{3} << 30) : 0);
    const UINT message =
        up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    return MSG{target, message, event.virtualKey, flags, 0, {}};
}

static MSG wheelMessage(HWND target, const InputEvent& event) {
    WPARAM keys = (event.modifiers & kControlHeld ? 0x0008 : 0) |
                  (event.modifiers & kShiftHeld ? 0x0004 : 0);  // MK_CONTROL, MK_SHIFT
    return MSG{target,
               WM_MOUSEWHEEL,
               MAKEWPARAM(static_cast<int>(keys), event.wheelDelta),
               MAKELPARAM(event.x, event.y),
               0,
               POINT{event.x, event.y}};
}

bool routeInput(const InputEvent& event, MSG& msg) {
    MessageQueue& queue = device().messageQueue;
    if (event.kind == InputKind::character || event.kind == InputKind::keyDown ||
        event.kind == InputKind::keyUp || event.kind == InputKind::wheel) {
        Window* target = characterTarget();
        if (!target) return false;
        if (event.kind == InputKind::keyDown || event.kind == InputKind::keyUp) {
            queue.keyModifiers = event.modifiers;
            if (event.kind == InputKind::keyDown) queue.lastKeyDown = event.virtualKey;
            msg = keyMessage(target->handle, event);
        } else if (event.kind == InputKind::wheel) {
            msg = wheelMessage(target->handle, event);
        } else {
            msg = MSG{target->handle, WM_CHAR, static_cast<WPARAM>(event.character), 1, 0, {}};
        }
        return true;
    }
    if (event.kind == InputKind::penMove && !queue.penDown) return false;
    Window* target = penTarget(event);
    UINT message = WM_MOUSEMOVE;
    if (event.kind == InputKind::penDown) {
        message = WM_LBUTTONDOWN;
        queue.penDown = true;
        queue.lastKeyDown = 0;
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

SHORT GetKeyState(int virtualKey) {
    unsigned held = device().messageQueue.keyModifiers;
    unsigned wanted = 0;
    if (virtualKey == static_cast<int>(VK_SHIFT)) wanted = kShiftHeld;
    if (virtualKey == static_cast<int>(VK_CONTROL)) wanted = kControlHeld;
    if (virtualKey == static_cast<int>(VK_MENU)) wanted = kAltHeld;
    return (held & wanted) ? static_cast<SHORT>(0x8000) : SHORT{0};
}
