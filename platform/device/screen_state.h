// The composed screen: what of it is out of date, its composition from the windows' surfaces
// and its hand-over to the backend.
#pragma once

#include "platform/device/surface.h"
#include "platform/user/window_manager.h"

namespace platform {

// What of a composed image is out of date: all of it, or a few areas (screen device pixels).
// When more areas come than it holds, they merge into their bounding rectangle.
struct StaleArea {
    static constexpr int kCapacity = 8;
    bool whole = true;
    int count = 0;
    RECT areas[kCapacity] = {};
    void add(const RECT& area);
};

struct ScreenState {
    Surface screen;
    Surface output;             // the screen at the output scale; unused at scale 1
    int scaleTenths = 10;       // the output scale in tenths: 10 is 1, 25 is 2.5
    StaleArea screenStale;      // changed since the last composition of `screen`
    StaleArea outputStale;      // the same for `output`
    bool unpresented = true;    // changed since the backend last showed it
    StaleArea unpresentedArea;  // where it changed since then (screen device pixels)
};
// The whole screen is out of date (windows moved, shown, hidden or restacked).
void markScreenStale();
// Drawing changed `surfaceRect` of the window's surface: only that part is composed again.
void markWindowAreaStale(const Window& window, const RECT& surfaceRect);
const Surface& composedScreen();
// The screen drawn at the output scale (the screen itself at scale 1).
const Surface& composedOutput();
// The pixels `area` (output pixels, clipped to the screen) of composedOutput() holds, composed
// into `into` (sized to the clipped area) from the windows, without keeping the whole image:
// a window composes only what it shows, straight into its own surface.
void composeOutputPart(const RECT& area, Surface& into);
// Hands the screen to the backend when it changed since it was last shown.
void presentScreen();

}  // namespace platform
