// The output scale. Every coordinate the program sees stays in device pixels; besides its
// device surface each window is also drawn at the output scale, so that a desktop window (or
// a headless screenshot) shows rectangles, pens and text at full resolution rather than
// magnified device pixels. At scale 1 nothing extra is drawn and the output is the screen.
#pragma once

#include "platform/user/window_manager.h"

namespace platform {

// The scale in tenths (10 is scale 1, 25 is 2.5, 18 is 1.8); at least 10.
inline constexpr int kScaleStepsPerUnit = 10;
int outputScaleTenths();
bool outputScaled();
// Sets the scale and draws every window again at it (a no-op when it is the same).
void setOutputScale(int tenths);

// Output pixels of screen coordinate v: v x scale, rounded half up (exact at whole scales).
int toOutput(int v);
// The screen coordinate whose output pixels hold output pixel p: toOutput(d) <= p < toOutput(d+1).
int fromOutput(int p);
// A rectangle of the window's device surface on its output surface: mapped through the
// window's place on the screen, so that neighbouring windows meet without a gap.
RECT outputRectOf(const Window& window, const RECT& surfaceRect);
// Sizes the window's output surface to its rectangle at the output scale (empty at scale 1).
void resizeOutputSurface(Window& window, COLORREF fill);
// Fills `rect` clipped to `clip` (device surface coordinates) on both surfaces of the window.
void fillWindowRect(Window& window, const RECT& rect, const RECT& clip, COLORREF colour);

}  // namespace platform
