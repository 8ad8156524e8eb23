// The X error and IO error handlers of the SDL window, and the watch for its DestroyNotify. The
// handlers go in before SDL starts its video (SDL keeps what it finds and gives it back before it
// closes its connections, whose last answers then still reach ours) and again once SDL made the
// window (replacing SDL's own, which would hand errors on to Xlib's default: exit).
//
// Both handlers are called by Xlib from inside an Xlib call, possibly while the device record is
// being taken down, so they read and write only the guard's own atomics below (not the device
// record) and never call Xlib or SDL (the display may be locked and is unusable after an IO
// error):
// - the error handler notes a BadWindow or BadDrawable that names the window (someone destroyed
//   it) and returns: no protocol error ends the process;
// - the IO handler must not return (Xlib would call exit). On the loop's thread it calls
//   endAfterDisplayLoss, which touches only the platform's own memory (the backend is swapped for
//   one that shows nothing, so nothing reaches the display again), sends the top-level window
//   WM_CLOSE, where the program saves as at Exit (file writes only), removes the single-copy
//   endpoint and ends with _exit(0); exit handlers, which might reach the display, are skipped.
//   On any other thread it notes the loss and sleeps: the loop sees it at its next wake-up and
//   closes the same way.
#include "platform/device/sdl/sdl_x11_guard.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

#include "platform/device/outside_close.h"

// SDL's system window header brings in Xlib; its macros (None, Bool, Status) come last.
#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::sdl {

namespace {

struct X11Guard {
    std::atomic<unsigned long> window{0};
    std::atomic<bool> windowLost{false};
    std::atomic<bool> ending{false};
    pthread_t loopThread{};
    XErrorHandler previousErrorHandler = nullptr;
    XIOErrorHandler previousIoErrorHandler = nullptr;
    bool installed = false;
};

X11Guard& guard() {
    static X11Guard state;
    return state;
}

int onXError(Display*, XErrorEvent* error) {
    X11Guard& g = guard();
    const bool namesWindow = error->resourceid == g.window.load();
    if (namesWindow && (error->error_code == BadWindow || error->error_code == BadDrawable))
        g.windowLost = true;
    return 0;
}

int onXIoError(Display*) {
    X11Guard& g = guard();
    if (!pthread_equal(pthread_self(), g.loopThread)) {
        g.windowLost = true;
        for (;;)
            pause();
    }
    if (g.ending.exchange(true)) _exit(0);  // the close itself met the display again
    endAfterDisplayLoss();
}

// Runs as SDL queues each event, on the loop's thread; only notes.
int watchForDestroy(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT || event->syswm.msg == nullptr ||
        event->syswm.msg->subsystem != SDL_SYSWM_X11)
        return 1;
    const XEvent& x = event->syswm.msg->msg.x11.event;
    X11Guard& g = guard();
    if (x.type == DestroyNotify && x.xdestroywindow.window == g.window.load()) g.windowLost = true;
    return 1;
}

}  // namespace

void installX11Handlers() {
    X11Guard& g = guard();
    g.loopThread = pthread_self();  // the thread that starts the backend runs its loop
    XErrorHandler previousError = XSetErrorHandler(onXError);
    XIOErrorHandler previousIo = XSetIOErrorHandler(onXIoError);
    if (g.installed) return;
    g.previousErrorHandler = previousError;
    g.previousIoErrorHandler = previousIo;
    g.installed = true;
}

void guardX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    X11Guard& g = guard();
    g.window = info.info.x11.window;
    g.windowLost = false;
    g.ending = false;
    installX11Handlers();
    // Every X event also comes as SDL_SYSWMEVENT; the backend ignores them, the watch looks.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_DelEventWatch(watchForDestroy, nullptr);
    SDL_AddEventWatch(watchForDestroy, nullptr);
}

void releaseX11Guard() {
    X11Guard& g = guard();
    if (!g.installed) return;
    g.window = 0;
    XErrorHandler current = XSetErrorHandler(g.previousErrorHandler);
    if (current != onXError) XSetErrorHandler(current);
    XIOErrorHandler currentIo = XSetIOErrorHandler(g.previousIoErrorHandler);
    if (currentIo != onXIoError) XSetIOErrorHandler(currentIo);
    g.installed = false;
}

bool takeX11WindowLoss() {
    return guard().windowLost.exchange(false);
}

}  // namespace platform::sdl
