// The keyboard focus of the main window, a part of the screen record: which of the two
// converter rows or the keypad has it, the key it holds on the keypad, and whether its ring
// is drawn.
#pragma once

namespace quillo {

// Tab order: first row, second row, keypad; none until the focus is first moved.
enum class FocusStop { none, firstRow, secondRow, keypad };

struct KeyboardFocus {
    FocusStop stop = FocusStop::none;
    int key = 0;             // the keypad key the keypad stop holds: row x 6 + column
    bool ringShown = false;  // drawn since the last Tab or arrow, until a tap
};

// The converter row (0 or 1) the focus is on; -1 when it is not on a row.
inline int focusedRow(const KeyboardFocus& focus) {
    if (focus.stop == FocusStop::firstRow) return 0;
    return focus.stop == FocusStop::secondRow ? 1 : -1;
}

// The index of the focused keypad key; -1 when the focus is not on the keypad.
inline int focusedKey(const KeyboardFocus& focus) {
    return focus.stop == FocusStop::keypad ? focus.key : -1;
}

}  // namespace quillo
