// The colours of the main window (0x00BBGGRR), named for what they paint.
#pragma once

#include "platform/winapi.h"

namespace quillo {

// The text-area backgrounds, the labels of all but the digit keys, the light grid lines and
// the label of a pressed key.
inline constexpr COLORREF kLightColour = 0xFFFFFF;
// The keys C and <.
inline constexpr COLORREF kClearKeyFill = 0x905311;
// The digit keys and ".".
inline constexpr COLORREF kDigitKeyFill = 0xE0C49B;
// The operator and result keys, the keypad's background and the separator line at y 54.
inline constexpr COLORREF kKeypadFill = 0xD3912A;
// The register keys Mr, M+, MC, +p%, -p%, P.
inline constexpr COLORREF kRegisterKeyFill = 0xB67317;
// The dark grid lines and the fill of a pressed key.
inline constexpr COLORREF kDarkColour = 0x432905;
// Every text on a light background, and the labels of the digit keys.
inline constexpr COLORREF kTextColour = 0x000000;

}  // namespace quillo
