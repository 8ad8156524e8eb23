// SDL2 backend: the device screen in a desktop window at the output scale (drawn at that
// scale by the layer, so text stays sharp), centred in the window on the taskbar colour.
// At start the window takes the place of an earlier run when it still fits there; otherwise
// its scale is 2 times the desktop's scale factor (a requested whole one instead), reduced
// until the window with the window manager's frame fits the display's usable area, and it is
// centred there (sdl_desktop_geometry.cpp); a resized window shows the largest scale in tenths
// that fits it, so that a window of any size is filled (between 1 and 2 the device's 1-pixel
// lines are drawn 1 and 2 pixels wide by turns). Provides: the left mouse button as the pen (down,
// move while held, up); keys, text and the wheel as device input (sdl_input.cpp); the top window's
// class icon as the window icon (sdl_window_icon.cpp); the desktop's clipboard; F1 as WM_HELP; the
// window's close button (or Alt+F4) as WM_CLOSE to the top-level application window; raising on a
// single-copy request; waiting for events while idle (a wait with no time-out: single-copy
// requests, stop signals and other threads' posts wake it with an event, sdl_wake.cpp); resizing; a
// window destroyed from outside or a broken display as a close (sdl_x11_guard.cpp). Leaves out: the
// right button, touch events.
#include "platform/host/host_services.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/device_record.h"
#include "platform/device/output_scale.h"
#include "platform/device/sdl/sdl_accessibility.h"
#include "platform/device/sdl/sdl_desktop_geometry.h"
#include "platform/device/sdl/sdl_input.h"
#include "platform/device/sdl/sdl_module.h"
#include "platform/device/sdl/sdl_wake.h"
#include "platform/device/sdl/sdl_window_icon.h"
#include "platform/device/sdl/sdl_x11_guard.h"
#include "text/utf8.h"

namespace platform {

namespace {

constexpr const char* kWindowClassVariables[] = {"SDL_VIDEO_X11_WMCLASS",
                                                 "SDL_VIDEO_WAYLAND_WMCLASS"};

// Xlib's own input method reads its compose table from here when it opens, as SDL's video starts.
constexpr char kComposeTableVariable[] = "XCOMPOSEFILE";

// The desktop's class of the window is given as a hint; SDL 2.26 reads it from the environment
// instead, once, when its video starts. So the variables (those the user has not set) stand in
// the environment only for that start: nothing the program starts later, the help viewer among
// them, inherits a class that is not its own. An empty compose table, where no composed text is
// needed, is named the same way.
bool startVideo(const DeviceOptions& options) {
    std::vector<const char*> setHere;
    const std::string& windowClass = options.windowClass;
    if (!windowClass.empty()) {
        for (const char* variable : kWindowClassVariables) {
            SDL_SetHint(variable, windowClass.c_str());
            if (std::getenv(variable) == nullptr && setenv(variable, windowClass.c_str(), 0) == 0)
                setHere.push_back(variable);
        }
    }
    if (!options.composedText && std::getenv(kComposeTableVariable) == nullptr &&
        setenv(kComposeTableVariable, "/dev/null", 0) == 0)
        setHere.push_back(kComposeTableVariable);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    for (const char* variable : setHere)
        unsetenv(variable);
    return started;
}

class SdlBackend final : public DeviceBackend {
  public:
    ~SdlBackend() override {
        sdl::stopWaker();
        sdl::stopAccessibility();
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
        // SDL asks for the session bus (screen saver, input methods); none may be started for it.
        host::refuseUnnamedSessionBus();
        // Stop signals are the device's (DeviceOptions::closeOnStopSignals), never SDL's.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        sdl::installX11Handlers();
        if (!startVideo(options)) return false;
        started_ = true;
        if (!onDesktop()) {
            SDL_SetError("no desktop display (DISPLAY or WAYLAND_DISPLAY) to open a window on");
            return false;
        }
        if (!createWindow(options)) return false;
        sdl::startWaker();
        SDL_StartTextInput();
        sdl::startAccessibility(window_);
        return true;
    }

    void present(const StaleArea& changed) override {
        presentImage(changed);
        std::wstring title = titleOfTopWindow();
        if (title != shownTitle_) {
            shownTitle_ = title;
            SDL_SetWindowTitle(window_, utf8::encode(title).c_str());
        }
        showTopWindowIcon(window_, shownIcon_);
        sdl::accessibleScreenShown();
        // The window appears with its first finished screen (settings, rates and fonts read,
        // everything drawn), its title and icon: nothing half drawn is ever mapped.
        if (!mapped_) {
            mapped_ = true;
            SDL_ShowWindow(window_);
            presentImage(wholeScreen());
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
            sdl::watchDescriptors(host::endpointFd(),
                                  deviceOptions().closeOnStopSignals ? host::stopSignalFd() : -1);
            if (sdl::accessibilityActive()) {
                // Assistive tools are answered from this loop: it sleeps on their bus and the
                // display together, and wakes at least every 50 ms for what neither shows.
                sdl::serviceAccessibility();
                sdl::waitWithAccessibility(50);
                while (SDL_PollEvent(&event))
                    translate(event);
            } else if (SDL_WaitEvent(&event)) {
                translate(event);
                while (SDL_PollEvent(&event))
                    translate(event);
            }
            const bool closing = takeOutsideRequests();
            // The windows paint at the new scale before the screen is shown again.
            if (rescaled_) {
                rescaled_ = false;
                return true;
            }
            if (closing) return true;
            if (ScreenState& screen = device().screen; screen.unpresented) presentScreen();
        }
        return true;
    }

    void pollInput() override {
        if (windowLost_) return;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            translate(event);
        sdl::serviceAccessibility();
        takeOutsideRequests();
    }

    void raise() override {
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }

    bool sharesEndpoints() const override { return true; }

    bool putClipboardText(const std::wstring& text) override {
        return SDL_SetClipboardText(utf8::encode(text).c_str()) == 0;
    }

    std::optional<WindowPlace> windowPlace() override {
        if (windowLost_ || !window_) return std::nullopt;
        auto position = sdl::insidePosition(window_);
        if (!position) return std::nullopt;
        WindowPlace place{position->first, position->second, 0, 0};
        SDL_GetWindowSize(window_, &place.width, &place.height);
        return place;
    }

    std::optional<std::wstring> clipboardText() override {
        char* text = SDL_GetClipboardText();  // "" when the clipboard holds no text
        std::wstring decoded = text ? utf8::decode(text) : std::wstring();
        SDL_free(text);
        return decoded;
    }

  private:
    void translate(const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT &&
                    onScreen(event.button.x, event.button.y))
                    injectPenDown(penX(event.button.x), penY(event.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    injectPenUp(penX(event.button.x), penY(event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.state & SDL_BUTTON_LMASK)
                    injectPenMove(penX(event.motion.x), penY(event.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                injectWheel(penX(x), penY(y), wheelDelta(event.wheel));
                break;
            }
            case SDL_TEXTINPUT:
                keyboard_.textInput(event.text);
                break;
            case SDL_KEYUP:
                keyboard_.keyUp(event.key);
                break;
            case SDL_KEYDOWN:
                keyboard_.keyDown(event.key);
                if (event.key.keysym.sym == SDLK_F1) requestHelp();
                // Alt+F4 closes like the close button, also where no window manager runs.
                if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT))
                    requestClose();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) showAgainWhole();
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) requestClose();
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) windowResized();
                break;
            case SDL_QUIT:
                requestClose();
                break;
            default:
                sdl::noteWakeEvent(event);  // what woke the loop is taken after the events
                break;
        }
    }

    // What comes from outside the display: a second copy's raise, a stop signal or a lost
    // window (true: a close was requested), a worker's posts. Then the waker may watch again.
    bool takeOutsideRequests() {
        if (host::pollRaiseRequest()) raise();
        const bool closing = noticeCloseFromOutside();
        takeCrossThreadPosts();
        sdl::wakeTaken();
        return closing;
    }

    // Open menus and boxes close first; then the top-level window gets WM_CLOSE.
    static void requestClose() { requestTopWindowClose(); }

    // A stop signal, or the window destroyed by another client: closes as the close button does.
    // True when a close was requested.
    bool noticeCloseFromOutside() {
        if (sdl::takeX11WindowLoss()) {
            windowLost_ = true;
            requestTopWindowClose(true);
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

    // ---- Window size, scale and presentation ----

    // A frame of `width` x `height` at (x, y) lies within the usable area of a display.
    static bool onSomeDisplay(int x, int y, int width, int height) {
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect usable{};
            if (SDL_GetDisplayUsableBounds(i, &usable) != 0) continue;
            if (x >= usable.x && y >= usable.y && x + width <= usable.x + usable.w &&
                y + height <= usable.y + usable.h)
                return true;
        }
        return false;
    }

    static SDL_Rect usableArea() {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            usable = SDL_Rect{0, 0, 16 * 240, 16 * 320};
        return usable;
    }

    // The scale in tenths a new window starts at, when no earlier place is restored: a
    // requested whole scale, else 2 times the desktop's factor in halves (nothing between 1
    // and 2), reduced until the window fits `room` (the usable area less the frame): a
    // requested scale by whole steps, the desktop's by halves.
    int startScaleTenths(const DeviceOptions& options, int roomWidth, int roomHeight) const {
        const int fitHalves = fittingScaleHalves(roomWidth, roomHeight);
        if (options.scale > 0) return 10 * std::max(1, std::min(options.scale, fitHalves / 2));
        int wanted = static_cast<int>(std::lround(4 * sdl::desktopScaleFactor(window_)));
        wanted = std::clamp(wanted == 3 ? 4 : wanted, 2, 32);
        return 5 * std::min(wanted, fitHalves);
    }

    // Size and place of the window, not yet shown.
    void placeWindow(const DeviceOptions& options) {
        const sdl::FrameExtents frame = sdl::frameExtents(window_);
        const int frameWidth = frame.left + frame.right, frameHeight = frame.top + frame.bottom;
        const std::optional<WindowPlace>& earlier = options.windowPlace;
        int width = 0, height = 0;
        if (options.scale == 0 && earlier && earlier->width >= options.width &&
            earlier->height >= options.height &&
            onSomeDisplay(earlier->x - frame.left, earlier->y - frame.top,
                          earlier->width + frameWidth, earlier->height + frameHeight)) {
            width = earlier->width;
            height = earlier->height;
            setOutputScale(fittingScaleTenths(width, height));
        } else {
            const SDL_Rect usable = usableArea();
            setOutputScale(
                startScaleTenths(options, usable.w - frameWidth, usable.h - frameHeight));
            width = toOutput(options.width);
            height = toOutput(options.height);
        }
        SDL_SetWindowSize(window_, width, height);
        int left = 0, top = 0;  // the frame's corner
        if (earlier && onSomeDisplay(earlier->x - frame.left, earlier->y - frame.top,
                                     width + frameWidth, height + frameHeight)) {
            left = earlier->x - frame.left;
            top = earlier->y - frame.top;
        } else {
            const SDL_Rect usable = usableArea();
            left = usable.x + std::max(0, (usable.w - width - frameWidth) / 2);
            top = usable.y + std::max(0, (usable.h - height - frameHeight) / 2);
        }
        sdl::placeBeforeShowing(window_, left, top, frame);
    }

    // The largest scale in halves whose image fits a drawable area of `width` x `height`,
    // nothing between 1 and 2: the start's choice.
    static int fittingScaleHalves(int width, int height) {
        const DeviceOptions& options = deviceOptions();
        int halves = std::min(2 * width / options.width, 2 * height / options.height);
        halves = std::min(halves, 32);
        return halves < 4 ? 2 : halves;
    }

    // The largest scale in tenths whose image fits a drawable area of `width` x `height`
    // (at least 1): a resized window's.
    static int fittingScaleTenths(int width, int height) {
        const DeviceOptions& options = deviceOptions();
        const int tenths = std::min(10 * width / options.width, 10 * height / options.height);
        return std::clamp(tenths, 10, 160);
    }

    bool createWindow(const DeviceOptions& options) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Hidden until its size and place are known, which depend on its frame, and its first
        // screen is drawn.
        window_ =
            SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options.width,
                             options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (!window_) return false;
        sdl::guardX11Window(window_);
        SDL_SetWindowMinimumSize(window_, options.width, options.height);
        placeWindow(options);
        // The image is copied into the window's own surface (shared memory on X11): no
        // renderer, no texture, no graphics driver, and no copies of the image beside it.
        return SDL_GetWindowSurface(window_) != nullptr;
    }

    // Shows the output image centred in the window, the margin in the taskbar colour: where it
    // changed only, unless the window's surface is new (first present, a new size).
    void presentImage(const StaleArea& changed) {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        const DeviceOptions& options = deviceOptions();
        const int width = toOutput(options.width), height = toOutput(options.height);
        shown_ = SDL_Rect{(target->w - width) / 2, (target->h - height) / 2, width, height};
        sdl::placeAccessibleImage(shown_);
        const bool whole = changed.whole || target != shownSurface_ || target->w != shownWidth_ ||
                           target->h != shownHeight_;
        shownSurface_ = target;
        shownWidth_ = target->w;
        shownHeight_ = target->h;
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
        if (whole) {
            SDL_FillRect(target, nullptr,
                         SDL_MapRGB(target->format, GetRValue(kTaskbarColour),
                                    GetGValue(kTaskbarColour), GetBValue(kTaskbarColour)));
            copyToWindow(target, RECT{0, 0, width, height});
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
            SDL_UpdateWindowSurface(window_);
            return;
        }
        SDL_Rect updated[StaleArea::kCapacity];
        int count = 0;
        for (int k = 0; k < changed.count; ++k) {
            const RECT& a = changed.areas[k];
            const SDL_Rect shownArea = copyToWindow(
                target,
                RECT{toOutput(a.left), toOutput(a.top), toOutput(a.right), toOutput(a.bottom)});
            if (shownArea.w > 0 && shownArea.h > 0) updated[count++] = shownArea;
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (count > 0) SDL_UpdateWindowSurfaceRects(window_, updated, count);
    }

    // Composes `area` of the output image (output pixels) straight into where it shows in the
    // window, converted to the surface's pixel format, a band of rows at a time (no copy of the
    // whole image is kept); the part that lies inside the window, in window pixels.
    SDL_Rect copyToWindow(SDL_Surface* target, const RECT& area) {
        const int left = std::max({0, area.left, -shown_.x});
        const int top = std::max({0, area.top, -shown_.y});
        const int right = std::min({shown_.w, area.right, target->w - shown_.x});
        const int bottom = std::min({shown_.h, area.bottom, target->h - shown_.y});
        if (right <= left || bottom <= top) return SDL_Rect{};
        constexpr int kBandRows = 32;
        for (int bandTop = top; bandTop < bottom; bandTop += kBandRows) {
            const int bandBottom = std::min(bottom, bandTop + kBandRows);
            composeOutputPart(RECT{left, bandTop, right, bandBottom}, band_);
            auto* to = static_cast<std::uint8_t*>(target->pixels) +
                       static_cast<std::ptrdiff_t>(shown_.y + bandTop) * target->pitch +
                       static_cast<std::ptrdiff_t>(shown_.x + left) * target->format->BytesPerPixel;
            // 0x00BBGGRR words, as the device keeps its pixels.
            SDL_ConvertPixels(band_.width, band_.height, SDL_PIXELFORMAT_XBGR8888,
                              band_.pixels.data(), band_.width * 4, target->format->format, to,
                              target->pitch);
        }
        return SDL_Rect{shown_.x + left, shown_.y + top, right - left, bottom - top};
    }

    // A new window size: the device is drawn again at the scale that fits it.
    void windowResized() {
        int width = 0, height = 0;
        SDL_GetWindowSizeInPixels(window_, &width, &height);
        const int tenths = fittingScaleTenths(width, height);
        if (tenths != outputScaleTenths()) {
            setOutputScale(tenths);
            rescaled_ = true;
        }
        showAgainWhole();
    }

    // The window's picture is lost (exposed, resized): the next present shows all of it.
    static void showAgainWhole() {
        ScreenState& screen = device().screen;
        screen.unpresented = true;
        screen.unpresentedArea.whole = true;
    }

    static StaleArea wholeScreen() {
        StaleArea all;
        all.whole = true;
        return all;
    }

    // Window pixels to device pixels: the output pixel's device pixel, exactly; a point in
    // the margin goes to the nearest edge (a pen held down may leave the screen).
    bool onScreen(int x, int y) const {
        return x >= shown_.x && y >= shown_.y && x < shown_.x + shown_.w && y < shown_.y + shown_.h;
    }
    int penX(int x) const {
        return std::clamp(fromOutput(x - shown_.x), 0, deviceOptions().width - 1);
    }
    int penY(int y) const {
        return std::clamp(fromOutput(y - shown_.y), 0, deviceOptions().height - 1);
    }

    bool started_ = false;
    bool rescaled_ = false;
    SDL_Rect shown_{};  // where the output image lies in the window
    Surface band_;      // rows of the output image on their way into the window
    // The window surface last shown, and its size: another one is shown whole.
    SDL_Surface* shownSurface_ = nullptr;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    bool windowLost_ = false;
    bool mapped_ = false;  // shown with the first present
    SDL_Window* window_ = nullptr;
    std::wstring shownTitle_;
    HICON shownIcon_ = nullptr;
    SdlKeyboard keyboard_;
};

}  // namespace

}  // namespace platform

extern "C" __attribute__((visibility("default"))) platform::DeviceBackend* platformSdlBackend(
    const platform::sdl::SdlHost* host) {
    if (!host || !platform::sdl::useHost(*host)) return nullptr;
    return new platform::SdlBackend();
}
