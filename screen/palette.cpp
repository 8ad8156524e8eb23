// The palette taken from the high-contrast setting and the system colours.
#include "screen/palette.h"

namespace quillo {

// Fills and labels go in the system's own pairs: window with windowText, buttonFace with
// buttonText, highlight with highlightText. Changing one of a pair alone can make a label
// unreadable.
Palette highContrastPalette(const SystemColours& c) {
    return Palette{
        .textBackground = c.window,
        .text = c.windowText,
        .separator = c.windowText,
        .keypadFill = c.buttonFace,
        .digitKeyFill = c.window,
        .clearKeyFill = c.buttonFace,
        .registerKeyFill = c.buttonFace,
        .keyLabel = c.buttonText,
        .darkGrid = c.buttonText,
        .lightGrid = c.buttonFace,
        .pressedKeyFill = c.highlight,
        .pressedKeyLabel = c.highlightText,
        .ringOuter = c.windowText,
        .ringInner = c.highlight,
    };
}

Palette currentPalette() {
    HIGHCONTRASTW contrast{};
    // The call fails unless the structure's size is set beforehand.
    contrast.cbSize = sizeof(contrast);
    // A failed query counts as high contrast off; dwFlags is read only after a success.
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) ||
        (contrast.dwFlags & HCF_HIGHCONTRASTON) == 0)
        return kHandheldPalette;
    return highContrastPalette(
        SystemColours{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT),
                      GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT),
                      GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)});
}

}  // namespace quillo
