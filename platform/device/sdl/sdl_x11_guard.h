// The SDL window on X11 kept from ending the process behind the program's back: Xlib's default
// handlers end it on any protocol error and on a broken connection (a window killed with
// `xdotool windowkill`, the X server gone), before the program could save.
#pragma once

struct SDL_Window;

namespace platform::sdl {

// Installs the program's own X error and IO error handlers. Before SDL starts its video: SDL
// keeps the handlers it finds and puts them back when it quits, before it closes its display
// connections, so the errors still answered then reach ours and not Xlib's.
void installX11Handlers();

// On X11, after SDL made the window: installs our handlers again (replacing the one SDL set) and
// watches for the window's destruction by another client. Does nothing on other video drivers.
void guardX11Window(SDL_Window* window);

// After SDL_Quit: gives back the handlers that were there before, if ours are still installed.
void releaseX11Guard();

// True once after the window was destroyed from outside (its DestroyNotify, or an X error that
// names it), or the connection broke on a thread other than the loop's.
bool takeX11WindowLoss();

}  // namespace platform::sdl
