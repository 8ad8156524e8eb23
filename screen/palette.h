// The six colours of the main window (0x00BBGGRR) and the one text colour.
#pragma once

#include "platform/win_types.h"

namespace quillo {

inline constexpr COLORREF palette[6] = {
    0xFFFFFF,  // text-area backgrounds, non-digit key labels, light grid lines
    0x905311,  // keys C and <
    0xE0C49B,  // digit keys and "."
    0xD3912A,  // keypad background, separator line at y 54
    0xB67317,  // register keys Mr, M+, MC, +p%, -p%, P
    0x432905,  // dark grid lines, the pressed look
};

inline constexpr COLORREF kTextColour = 0x000000;

}  // namespace quillo
