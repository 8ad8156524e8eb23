// Web backend: the device screen drawn into the page's canvas (`#screen`) at the output scale,
// which follows the page's size and pixel ratio so that the screen fills the viewport and stays
// crisp. The page's events are queued on the JavaScript side and taken here, on the program's
// one thread: the wait for input suspends the program (Asyncify) until the page has an event,
// so an idle page uses no processor time.
// Provides: present (only the changed rectangles, through putImageData), the pointer and touch
// as the pen (a tap is a pen tap; the page turns off double-tap zoom), keys and typed text as
// device input (F1 also as the help request, WM_HELP), the wheel, a resize as a new scale, the
// page being hidden as the end of a session (WM_QUERYENDSESSION, WM_ENDSESSION: the program
// saves), the page's title from the top window's, the system clipboard (written at once; read
// with the browser's permission, else the device's own copy), the accessible tree as elements
// over the canvas (web_accessibility.cpp), the page's file picker (its answer sent to the
// window that opened it).
// Leaves out: raising (the page is where it is), the single-copy endpoint (each tab is a device
// of its own), stop signals.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/device_record.h"
#include "platform/device/output_scale.h"
#include "platform/device/web/web_accessibility.h"
#include "text/utf8.h"

// The page's side (web_page.js).
extern "C" {
void quilloPageStart(int width, int height);
int quilloFittingScaleTenths(int width, int height);
void quilloSizeCanvas(int pixelWidth, int pixelHeight);
void quilloPutPixels(int x, int y, int width, int height, const void* address);
void quilloSetTitle(const char* title);
int quilloTakeEvent(int* event);
void quilloWaitForEvent();  // suspends the program until the page has an event
int quilloWriteClipboard(const char* text);
char* quilloReadClipboard();  // suspends the program until the browser answers
int quilloPickFile(const char* accept, unsigned maxBytes);
char* quilloPickedFileName();
double quilloPickedFileSize();
void* quilloTakePickedFileBytes();
}

namespace platform {

namespace {

enum PageEvent {
    penDown,
    penMove,
    penUp,
    character,
    keyDown,
    wheel,
    resized,
    hidden,
    press,
    picked
};

class WebBackend final : public DeviceBackend {
  public:
    bool start(const DeviceOptions& options) override {
        quilloPageStart(options.width, options.height);
        device().screen.scaleTenths = quilloFittingScaleTenths(options.width, options.height);
        return true;
    }

    void present(const StaleArea& changed) override {
        const DeviceOptions& options = deviceOptions();
        const int width = toOutput(options.width), height = toOutput(options.height);
        if (width != canvasWidth_ || height != canvasHeight_) {
            canvasWidth_ = width;
            canvasHeight_ = height;
            quilloSizeCanvas(width, height);
            show(RECT{0, 0, width, height});
        } else if (changed.whole) {
            show(RECT{0, 0, width, height});
        } else {
            for (int k = 0; k < changed.count; ++k) {
                const RECT& a = changed.areas[k];
                show(
                    RECT{toOutput(a.left), toOutput(a.top), toOutput(a.right), toOutput(a.bottom)});
            }
        }
        showTitle();
        web::showAccessibleTree(accessible_);
    }

    bool waitForInput() override {
        MessageQueue& queue = device().messageQueue;
        const std::size_t before = queue.input.size() + queue.posted.size();
        while (queue.input.size() + queue.posted.size() == before && !queue.quitPosted) {
            if (!takeEvents()) quilloWaitForEvent();
            // The windows paint at the new scale before the screen is shown again.
            if (rescaled_) {
                rescaled_ = false;
                return true;
            }
        }
        return true;
    }

    void pollInput() override { takeEvents(); }

    bool putClipboardText(const std::wstring& text) override {
        return quilloWriteClipboard(utf8::encode(text).c_str()) != 0;
    }

    std::optional<std::wstring> clipboardText() override {
        char* text = quilloReadClipboard();
        if (!text) return std::nullopt;
        std::wstring wide = utf8::decode(text);
        std::free(text);
        return wide;
    }
    bool canPickFileLater() const override { return true; }

    bool pickFileLater(HWND owner, UINT message, const std::wstring& accept,
                       DWORD maxBytes) override {
        if (!quilloPickFile(utf8::encode(accept).c_str(), maxBytes)) return false;
        pickOwner_ = owner;
        pickMessage_ = message;
        return true;
    }

    void raise() override {}
    bool sharesEndpoints() const override { return false; }

  private:
    // Moves the page's queued events into the device's input; true when there were any.
    bool takeEvents() {
        bool any = false;
        int event[5];
        while (quilloTakeEvent(event)) {
            any = true;
            translate(event);
        }
        return any;
    }

    void translate(const int* event) {
        switch (event[0]) {
            case penDown:
                return injectPenDown(event[1], event[2]);
            case penMove:
                return injectPenMove(event[1], event[2]);
            case penUp:
                return injectPenUp(event[1], event[2]);
            case character:
                return injectChar(static_cast<wchar_t>(event[1]));
            case keyDown:
                injectKeyDown(static_cast<UINT>(event[1]), static_cast<unsigned>(event[2]));
                // The handheld's help key: WM_HELP with no arguments to the top-level window.
                if (event[1] == VK_F1) requestHelp();
                return;
            case wheel:
                return injectWheel(event[1], event[2], event[3]);
            case resized:
                return followPageSize();
            case hidden:
                return endSession();
            case press:
                return web::pressAccessibleElement(accessible_, event[1]);
            case picked:
                return sendPickedFile();
            default:
                return;
        }
    }

    // The chosen file to the window that asked for it, if it is still there.
    void sendPickedFile() {
        char* name = quilloPickedFileName();
        const double size = quilloPickedFileSize();
        void* bytes = quilloTakePickedFileBytes();
        const std::wstring wideName = name ? utf8::decode(name) : std::wstring();
        PICKEDFILEW file{};
        file.cbSize = sizeof(PICKEDFILEW);
        file.lpszName = wideName.c_str();
        file.cbFile = static_cast<ULONGLONG>(size);
        file.lpData = static_cast<const BYTE*>(bytes);
        if (name && IsWindow(pickOwner_))
            SendMessageW(pickOwner_, pickMessage_, 0, reinterpret_cast<LPARAM>(&file));
        std::free(name);
        std::free(bytes);
    }

    void followPageSize() {
        const DeviceOptions& options = deviceOptions();
        const int tenths = quilloFittingScaleTenths(options.width, options.height);
        if (tenths == outputScaleTenths()) return;
        setOutputScale(tenths);
        rescaled_ = true;
    }

    static void requestHelp() {
        if (Window* top = topApplicationWindow()) PostMessageW(top->handle, WM_HELP, 0, 0);
    }

  public:
    // A hidden page may be closed without another word: the program saves as at the end of
    // a session, and the data folder is written out to the browser's storage after it.
    static void endSession() {
        Window* top = topApplicationWindow();
        if (!top) return;
        if (SendMessageW(top->handle, WM_QUERYENDSESSION, 0, 0) != 0)
            SendMessageW(top->handle, WM_ENDSESSION, TRUE, 0);
        if (deviceOptions().afterSessionEnd) deviceOptions().afterSessionEnd();
    }

    // Composes `area` (output pixels) and hands it to the canvas, a band of rows at a time.
    void show(const RECT& area) {
        const int right = std::min<int>(area.right, canvasWidth_);
        const int bottom = std::min<int>(area.bottom, canvasHeight_);
        if (right <= area.left || bottom <= area.top) return;
        constexpr int kBandRows = 32;
        for (int top = area.top; top < bottom; top += kBandRows) {
            const int bandBottom = std::min(bottom, top + kBandRows);
            composeOutputPart(RECT{area.left, top, right, bandBottom}, band_);
            // 0x00BBGGRR words are R, G, B bytes in memory; the canvas wants an opaque alpha.
            for (std::uint32_t& pixel : band_.pixels)
                pixel |= 0xFF000000u;
            quilloPutPixels(area.left, top, band_.width, band_.height, band_.pixels.data());
        }
    }

    void showTitle() {
        Window* top = topApplicationWindow();
        const std::wstring title = top ? top->title : std::wstring();
        if (title == shownTitle_) return;
        shownTitle_ = title;
        quilloSetTitle(utf8::encode(title).c_str());
    }

    bool rescaled_ = false;
    HWND pickOwner_ = nullptr;
    UINT pickMessage_ = 0;
    web::AccessibleLayer accessible_;
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    Surface band_;
    std::wstring shownTitle_;
};

}  // namespace

std::unique_ptr<DeviceBackend> makeWebBackend() {
    return std::make_unique<WebBackend>();
}

}  // namespace platform

// The page is being hidden while the program waits for an event (web_page.js): it saves now.
extern "C" EMSCRIPTEN_KEEPALIVE void quilloPageHidden() {
    platform::WebBackend::endSession();
}

namespace platform {

// A page has no desktop window to open.
std::unique_ptr<DeviceBackend> makeSdlBackend() {
    if (const auto& warn = deviceOptions().warn) warn("a web page opens no desktop window");
    return nullptr;
}

}  // namespace platform
