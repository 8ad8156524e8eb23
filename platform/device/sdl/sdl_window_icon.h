// The SDL window's icon: the class icon of the top-level application window (sdl_window_icon.cpp).
#pragma once

#include <SDL.h>

#include "platform/winapi.h"

namespace platform {

// Sets the window's icon (_NET_WM_ICON on X11) from the largest image of the top window's
// class icon when that icon differs from `shown`, which it then updates.
void showTopWindowIcon(SDL_Window* window, HICON& shown);

}  // namespace platform
