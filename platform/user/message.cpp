// The message queue and loops: posted messages, input turned into messages, WM_QUIT, WM_PAINT
// generated when the queue is empty, the main GetMessageW loop and the nested modal loops.
#include <mutex>
#include <thread>

#include "platform/device/device_record.h"

namespace platform {

namespace {

// Messages posted by other threads (a worker reporting back to its window), under a lock.
// The loops run on the thread that first pumped messages. This lives outside the device
// record: a worker may still post while a device stops and the next one starts.
struct CrossThreadPosts {
    std::mutex lock;
    std::deque<MSG> messages;
    std::thread::id loopThread = std::this_thread::get_id();
    void (*wake)() = nullptr;
};

CrossThreadPosts& crossThreadPosts() {
    static CrossThreadPosts* posts = new CrossThreadPosts();  // outlives every thread
    return *posts;
}

}  // namespace

bool takeCrossThreadPosts() {
    CrossThreadPosts& posts = crossThreadPosts();
    std::lock_guard<std::mutex> hold(posts.lock);
    if (posts.messages.empty()) return false;
    for (const MSG& msg : posts.messages)
        device().messageQueue.posted.push_back(msg);
    posts.messages.clear();
    return true;
}

void setCrossThreadWake(void (*wake)()) {
    CrossThreadPosts& posts = crossThreadPosts();
    std::lock_guard<std::mutex> hold(posts.lock);
    posts.wake = wake;
}

static Window* windowNeedingPaint() {
    for (HWND handle : device().windowManager.zOrder) {
        Window* window = findWindow(handle);
        if (window && window->visible && !rectEmpty(window->update)) return window;
    }
    return nullptr;
}

PumpResult pumpMessage(MSG& msg, bool wait) {
    MessageQueue& queue = device().messageQueue;
    for (;;) {
        takeCrossThreadPosts();
        if (!queue.posted.empty()) {
            msg = queue.posted.front();
            queue.posted.pop_front();
            if (msg.hwnd && !findWindow(msg.hwnd)) continue;
            return PumpResult::message;
        }
        if (!queue.input.empty()) {
            InputEvent event = queue.input.front();
            queue.input.pop_front();
            if (routeInput(event, msg)) return PumpResult::message;
            continue;
        }
        if (queue.quitPosted) {
            queue.quitPosted = false;
            msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, 0, {}};
            return PumpResult::message;
        }
        if (Window* window = windowNeedingPaint()) {
            msg = MSG{window->handle, WM_PAINT, 0, 0, 0, {}};
            return PumpResult::message;
        }
        if (!wait) return PumpResult::idle;
        presentScreen();
        DeviceBackend* backend = currentBackend();
        if (!backend || !backend->waitForInput()) return PumpResult::exhausted;
    }
}

void runModalLoop(HWND modalWindow, const bool* open, void (*cancel)(HWND)) {
    MessageQueue& queue = device().messageQueue;
    device().windowManager.capture = nullptr;
    queue.modalStack.push_back(modalWindow);
    while (*open) {
        if (queue.modalStack.size() <= queue.modalLoopsToClose || queue.closingUnattended) {
            cancel(modalWindow);
            break;
        }
        MSG msg;
        if (pumpMessage(msg, true) == PumpResult::exhausted) {
            cancel(modalWindow);
            break;
        }
        if (msg.message == WM_QUIT) {
            // Ends the modal loop and leaves the quit for the loop outside.
            queue.quitPosted = true;
            queue.quitCode = static_cast<int>(msg.wParam);
            cancel(modalWindow);
            break;
        }
        DispatchMessageW(&msg);
    }
    queue.modalStack.pop_back();
    if (queue.modalLoopsToClose > queue.modalStack.size()) {
        queue.modalLoopsToClose = queue.modalStack.size();
    }
}

}  // namespace platform

using namespace platform;

BOOL GetMessageW(LPMSG msg, HWND, UINT, UINT) {
    if (!msg) return -1;
    MessageQueue& queue = device().messageQueue;
    if (pumpMessage(*msg, true) == PumpResult::message) return msg->message == WM_QUIT ? 0 : 1;
    // No input will come any more: close the top-level window as a window manager would,
    // then end the loop if the program does not.
    Window* top = topApplicationWindow();
    if (top && !queue.closeHandedOut) {
        queue.closeHandedOut = true;
        *msg = MSG{top->handle, WM_CLOSE, 0, 0, 0, {}};
        return 1;
    }
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, 0, {}};
    return 0;
}

BOOL TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg || msg->message == WM_QUIT) return 0;
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    device().messageQueue.quitPosted = true;
    device().messageQueue.quitCode = exitCode;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (CrossThreadPosts& posts = crossThreadPosts();
        std::this_thread::get_id() != posts.loopThread) {
        // The window records belong to the loop thread; a message for a window that has
        // gone by the time it is taken is dropped there.
        std::lock_guard<std::mutex> hold(posts.lock);
        posts.messages.push_back(MSG{window, message, wParam, lParam, 0, {}});
        if (posts.wake) posts.wake();
        return TRUE;
    }
    if (window && !findWindow(window)) return FALSE;
    device().messageQueue.posted.push_back(MSG{window, message, wParam, lParam, 0, {}});
    return TRUE;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = findWindow(handle);
    if (!window || !window->proc) return 0;
    return window->proc(handle, message, wParam, lParam);
}
