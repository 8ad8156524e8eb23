// The SDL window's accessibility: when the desktop has an accessibility bus, the accessibility
// module is loaded (from the device's module folders) and serves the device's accessible tree;
// otherwise nothing of it is loaded and nothing here costs anything.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// Loads and starts the module when an accessibility bus is there (AT_SPI_BUS_ADDRESS, or the
// AT_SPI_BUS property of the X display's root window). A bus that cannot be served is said once
// through the device's warning line, and the window goes on without it.
void startAccessibility(SDL_Window* window);
bool accessibilityActive();
// Where the output image lies in the window, and its scale, for the extents of the nodes.
void placeAccessibleImage(const SDL_Rect& shown);
// The screen was shown again: the tree is brought up to date at the next service.
void accessibleScreenShown();
// From the backend's loop: updates the tree when it may have changed and runs the bridge's
// pending requests (which may press nodes, queueing input).
void serviceAccessibility();
// Instead of waiting for SDL's events while the module serves: sleeps until the bridge has
// work, the window's display connection has data, or `timeoutMs` have passed.
void waitWithAccessibility(int timeoutMs);
void stopAccessibility();

}  // namespace platform::sdl
