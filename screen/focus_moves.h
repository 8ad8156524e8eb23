// Moving the keyboard focus of the main window: Tab and Shift+Tab go round the two converter
// rows and the keypad, the arrows move within the keypad's grid (and between it and the rows),
// and Space presses the focused key or opens the focused row's unit picker. The ring that
// shows the focus is drawn only once the user has moved it from the keyboard; a tap moves the
// focus to what it touched and hides the ring.
#pragma once

#include "screen/painting.h"

namespace quillo {

// Tab (backwards with Shift): the next stop round the three, wrapping; the ring shown.
void tabFocus(Screen& screen, HWND window, bool backwards);
// An arrow, dx and dy of -1, 0 or 1: within the keypad to the neighbouring key, stopping at
// its edges; Up from its top row and Up and Down on the rows move between the rows and the
// keypad. An arrow while the ring is hidden only shows it where the focus is (on the keypad
// when nothing had it).
void arrowFocus(Screen& screen, HWND window, int dx, int dy);
// Space: presses the focused key as a tap would, or opens the focused row's picker. False
// when nothing has the focus.
bool pressFocused(Screen& screen, HWND window);
// A tap on a converter row or on keypad key `key`: the focus goes there, its ring hidden.
void focusTapped(Screen& screen, HWND window, FocusStop stop, int key);

// The ring on the focused key, when shown; called after every drawing step that may cover it.
void drawFocusRing(const Screen& screen, HDC dc);
// The part within `clip` of the ring round converter row `row`, when the focus has it and its
// ring is shown; the row's unit label and value draw it over their fill, under their text.
void drawRowRing(const Screen& screen, HDC dc, int row, const RECT& clip);

}  // namespace quillo
