// What the desktop says about a window's size and place: its scale factor, the frame the window
// manager puts round a window, the window's inside on the desktop, and placing a window before
// it is shown.
#pragma once

#include <optional>
#include <utility>

struct SDL_Window;

namespace platform::sdl {

// The desktop's own scale factor: the X resource Xft.dpi / 96, else GDK_SCALE, else the
// display's dots per inch / 96; 1 when none is known.
double desktopScaleFactor(SDL_Window* window);

struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The frame round the window, not yet shown: on X11 asked of the window manager
// (_NET_REQUEST_FRAME_EXTENTS, waiting at most a second for _NET_FRAME_EXTENTS); none without
// a window manager that knows the request. Elsewhere SDL's border size.
FrameExtents frameExtents(SDL_Window* window);

// Puts the window, not yet shown, where its frame's top left corner is at (x, y), the frame
// being `frame`.
void placeBeforeShowing(SDL_Window* window, int x, int y, const FrameExtents& frame);

// Where the window's inside lies on the desktop now; nothing when the desktop does not say.
std::optional<std::pair<int, int>> insidePosition(SDL_Window* window);

}  // namespace platform::sdl
