// The colours of the main window (0x00BBGGRR), named for what they paint: the handheld's fixed
// colours, or in high contrast the system's colours.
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

// What the drawing reads: one colour for each thing painted.
struct Palette {
    COLORREF textBackground;   // unit labels, values, expression line
    COLORREF text;             // every text on them, and the labels of the digit keys
    COLORREF separator;        // the line at y 54
    COLORREF keypadFill;       // the operator and result keys, the keypad's background
    COLORREF digitKeyFill;     // the digit keys and "."
    COLORREF clearKeyFill;     // C and <
    COLORREF registerKeyFill;  // Mr, M+, MC, +p%, -p%, P
    COLORREF keyLabel;         // the labels of all but the digit keys
    COLORREF darkGrid;
    COLORREF lightGrid;
    COLORREF pressedKeyFill;
    COLORREF pressedKeyLabel;
    COLORREF ringOuter;  // the focus ring: a line outside a band
    COLORREF ringInner;
};

inline constexpr Palette kHandheldPalette{
    .textBackground = kLightColour,
    .text = kTextColour,
    .separator = kKeypadFill,
    .keypadFill = kKeypadFill,
    .digitKeyFill = kDigitKeyFill,
    .clearKeyFill = kClearKeyFill,
    .registerKeyFill = kRegisterKeyFill,
    .keyLabel = kLightColour,
    .darkGrid = kDarkColour,
    .lightGrid = kLightColour,
    .pressedKeyFill = kDarkColour,
    .pressedKeyLabel = kLightColour,
    .ringOuter = kTextColour,  // black and yellow: clear on the white rows and every key colour
    .ringInner = 0x00D6FF,     // R 255, G 214, B 0
};

// The system colours high contrast draws with (GetSysColor).
struct SystemColours {
    COLORREF window;  // COLOR_WINDOW
    COLORREF windowText;
    COLORREF buttonFace;
    COLORREF buttonText;
    COLORREF highlight;
    COLORREF highlightText;
};

// In high contrast the text areas and the digit keys are drawn as windows, the other keys as
// buttons, a pressed key and the focus ring's band as the selection; the kinds of keys are then
// told apart by their labels alone.
Palette highContrastPalette(const SystemColours& colours);

// The palette for now: the system's colours when high contrast is on
// (SystemParametersInfoW(SPI_GETHIGHCONTRAST)), else the handheld's.
Palette currentPalette();

}  // namespace quillo
