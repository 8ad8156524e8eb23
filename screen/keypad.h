// The keypad's look: the colour rule of its keys, the keypad of a full paint, and the normal
// and pressed looks of a single key.
#pragma once

#include "screen/painting.h"

namespace quillo {

// The fill of a key in its normal look, from its class and row.
COLORREF keyFill(const Palette& palette, const KeyDef& key, int row);
// The label colour of a key in its normal look: the text colour on the digit keys and ".",
// the key label colour on the others.
COLORREF keyLabelColour(const Palette& palette, const KeyDef& key);

// The keypad of a full paint: every key's fill, the grid lines and the labels.
void paintKeypad(Screen& screen, HDC dc, const RECT& client);

// One key repainted, pressed or in its normal look.
void drawKey(Screen& screen, HDC dc, int col, int row, bool pressed);
// drawKey on a drawing context of its own, for the pen-down and pen-up.
void redrawKey(Screen& screen, HWND window, int col, int row, bool pressed);

}  // namespace quillo
