// The SDL window on X11 kept from ending the process behind the program's back: Xlib's default
// handlers end it on any protocol error and on a broken connection (a window killed with
// `xdotool windowkill`, the X server gone), before the program could save.
#pragma once

struct SDL_Window;

namespace platform::sdl {

// On X11, installs the program's own X error and IO error handlers (replacing SDL's and Xlib's;
// call it after SDL made the window) and watches for the window's destruction by another
// client. Does nothing on other video drivers.
void guardX11Window(SDL_Window* window);

// After the window's teardown and before SDL_Quit: waits until the display has answered every
// request made so far, so that the errors of a window destroyed from outside still reach our
// handler, then gives back the handlers that were there before (if ours are still installed).
void releaseX11Guard();

// True once after the window was destroyed from outside (its DestroyNotify, or an X error that
// names it), or the connection broke on a thread other than the loop's.
bool takeX11WindowLoss();

}  // namespace platform::sdl
