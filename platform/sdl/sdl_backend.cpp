// SDL2 backend: the device screen in a desktop window at an integer scale, nearest-neighbour.
// Provides: the left mouse button as the pen (down, move while held, up); text input as typed
// characters, plus Backspace (8), Enter (13) and Escape (27); F1 as WM_HELP; the window's close
// button (or Alt+F4) as WM_CLOSE to the top-level application window; raising on a single-copy
// request; waiting for events while idle (a blocking wait that wakes four times a second to look
// for requests and stop signals); a window destroyed from outside or a broken display as a close
// (sdl_x11_guard.cpp). Leaves out: window resizing, the right button, touch events.
#include "platform/host/host_services.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "platform/device_record.h"
#include "platform/sdl/sdl_x11_guard.h"
#include "text/utf8.h"

namespace platform {

namespace {

class SdlBackend final : public DeviceBackend {
  public:
    ~SdlBackend() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        // SDL_Quit also shuts down the D-Bus connection SDL opened for the video subsystem.
        if (started_) SDL_Quit();
        sdl::releaseX11Guard();
    }

    bool start(const DeviceOptions& options) override {
        if (!desktopNamed()) {
            SDL_SetError("no desktop display (DISPLAY or WAYLAND_DISPLAY) to open a window on");
            return false;
        }
        // Stop signals are the device's (DeviceOptions::closeOnStopSignals), never SDL's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        sdl::installX11Handlers();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        started_ = true;
        if (!onDesktop()) {
            SDL_SetError("no desktop display (DISPLAY or WAYLAND_DISPLAY) to open a window on");
            return false;
        }
        scale_ = options.scale;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width * scale_, options.height * scale_, 0);
        if (!window_) return false;
        sdl::guardX11Window(window_);
        // A 240 x 320 screen scaled up needs no graphics driver: the software renderer keeps
        // the process free of GL libraries.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) return false;
        // 0x00BBGGRR words, as the device keeps its pixels.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XBGR8888,
                                     SDL_TEXTUREACCESS_STREAMING, options.width, options.height);
        if (!texture_) return false;
        SDL_StartTextInput();
        return true;
    }

    void present(const Surface& screen) override {
        SDL_UpdateTexture(texture_, nullptr, screen.pixels.data(), screen.width * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        std::wstring title = titleOfTopWindow();
        if (title != shownTitle_) {
            shownTitle_ = title;
            SDL_SetWindowTitle(window_, utf8::encode(title).c_str());
        }
    }

    bool waitForInput() override {
        // A window that is gone brings no input: the loops close as when a script runs out.
        if (windowLost_) return false;
        MessageQueue& queue = device().messageQueue;
        std::size_t before = queue.input.size() + queue.posted.size();
        auto modalMustClose = [&queue] {
            return !queue.modalStack.empty() && queue.modalStack.size() <= queue.modalLoopsToClose;
        };
        while (queue.input.size() + queue.posted.size() == before && !modalMustClose()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 250)) {
                translate(event);
                while (SDL_PollEvent(&event))
                    translate(event);
            }
            if (host::pollRaiseRequest()) raise();
            if (noticeCloseFromOutside()) return true;
            if (ScreenState& screen = device().screen; screen.unpresented) presentScreen();
        }
        return true;
    }

    void pollInput() override {
        if (windowLost_) return;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            translate(event);
        if (host::pollRaiseRequest()) raise();
        noticeCloseFromOutside();
    }

    void raise() override {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }

    bool sharesEndpoints() const override { return true; }

  private:
    void translate(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT)
                    injectPenDown(event.button.x / scale_, event.button.y / scale_);
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    injectPenUp(event.button.x / scale_, event.button.y / scale_);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.state & SDL_BUTTON_LMASK)
                    injectPenMove(event.motion.x / scale_, event.motion.y / scale_);
                break;
            case SDL_TEXTINPUT:
                injectText(utf8::decode(event.text.text));
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_BACKSPACE) injectChar(8);
                if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                    injectChar(13);
                if (event.key.keysym.sym == SDLK_ESCAPE) injectChar(27);
                if (event.key.keysym.sym == SDLK_F1) requestHelp();
                // Alt+F4 closes like the close button, also where no window manager runs.
                if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT))
                    requestClose();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                    device().screen.unpresented = true;
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) requestClose();
                break;
            case SDL_QUIT:
                requestClose();
                break;
            default:
                break;
        }
    }

    // Open menus and boxes close first; then the top-level window gets WM_CLOSE.
    static void requestClose() { requestTopWindowClose(); }

    // A stop signal, or the window destroyed by another client: closes as the close button does.
    // True when a close was requested.
    bool noticeCloseFromOutside() {
        if (sdl::takeX11WindowLoss()) {
            windowLost_ = true;
            requestTopWindowClose();
            return true;
        }
        return closeOnStopSignal();
    }

    // The handheld's help key: WM_HELP with no arguments to the top-level window.
    static void requestHelp() {
        if (Window* top = topApplicationWindow()) PostMessageW(top->handle, WM_HELP, 0, 0);
    }

    static std::wstring titleOfTopWindow() {
        Window* top = topApplicationWindow();
        return top ? top->title : L"";
    }

    // Without a desktop SDL falls back to drivers that show nothing a person can see (the
    // console's frame buffer, an off-screen surface); those count as "no display" unless the
    // user chose one explicitly with SDL_VIDEODRIVER.
    static bool desktopNamed() {
        for (const char* variable : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
            const char* value = std::getenv(variable);
            if (value && *value) return true;
        }
        return false;
    }

    static bool onDesktop() {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        if (chosen && *chosen) return true;
        const char* driver = SDL_GetCurrentVideoDriver();
        std::string_view name = driver ? driver : "";
        return name == "x11" || name == "wayland";
    }

    bool started_ = false;
    bool windowLost_ = false;
    int scale_ = 1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::wstring shownTitle_;
};

}  // namespace

std::unique_ptr<DeviceBackend> makeSdlBackend() {
    return std::make_unique<SdlBackend>();
}

}  // namespace platform
