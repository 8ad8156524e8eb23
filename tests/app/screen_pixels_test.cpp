// The painted screen by pixel colour: the keys' colour rule, in the full paint and key by
// key, grid lines, the separator, the pressed look and its release by any pen-up, black text
// at full ink, and the rates date, only in Currency and drawn once.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "screen/keypad.h"
#include "screen/palette.h"
#include "tests/app/app_fixture.h"

namespace quillo::test {
namespace {

class ScreenPixelsTest : public AppFixture {
  protected:
    // Some pixel of the key's cell, clear of the grid lines, is the label colour blended over
    // the fill more than half way: the label has that colour.
    bool cellHasLabelInk(int col, int row, COLORREF fill, COLORREF label) const {
        const ScreenLayout& l = layout();
        for (int y = l.rowY[row] + 2; y < l.rowY[row] + l.rowHeight; ++y) {
            for (int x = l.colX[col] + 2; x < l.colX[col] + l.colWidth; ++x) {
                if (isMostlyInk(clientPixel(x, y), fill, label)) return true;
            }
        }
        return false;
    }
    static bool isMostlyInk(COLORREF pixel, COLORREF fill, COLORREF ink) {
        int towardsInk = 0;
        int towardsFill = 0;
        for (int shift : {0, 8, 16}) {
            const int p = static_cast<int>((pixel >> shift) & 0xFF);
            const int f = static_cast<int>((fill >> shift) & 0xFF);
            const int i = static_cast<int>((ink >> shift) & 0xFF);
            if (p < std::min(f, i) || p > std::max(f, i)) return false;
            towardsInk += std::abs(p - i);
            towardsFill += std::abs(p - f);
        }
        return towardsInk < towardsFill;
    }
};

// A pixel inside the key's cell, clear of the label and of the light grid lines.
POINT fillPoint(const ScreenLayout& l, int col, int row) {
    return POINT{l.colX[col] + 4, l.rowY[row] + 4};
}

// Which keys have which look, written as the keypad shows it.
struct KeyLookGroup {
    const char* codes;
    COLORREF fill;
    COLORREF label;
};
constexpr KeyLookGroup kKeyLooks[] = {
    {"RWEASP", kRegisterKeyFill, kLightColour},
    {"C<", kClearKeyFill, kLightColour},
    {"0123456789.", kDigitKeyFill, kTextColour},
    {"%+x-/NIV=()", kKeypadFill, kLightColour},
};

TEST(KeyColourRule, EveryKeyHasTheLookOfItsGroup) {
    int seen = 0;
    for (const KeyLookGroup& group : kKeyLooks) {
        for (const char* c = group.codes; *c != '\0'; ++c, ++seen) {
            const KeyDef* key = findKey(*c);
            ASSERT_NE(key, nullptr) << *c;
            const int row = static_cast<int>(key - keyTable) / kKeypadColumns;
            EXPECT_EQ(keyFill(kHandheldPalette, *key, row), group.fill) << "fill of " << *c;
            EXPECT_EQ(keyLabelColour(kHandheldPalette, *key), group.label) << "label of " << *c;
        }
    }
    EXPECT_EQ(seen, kKeyCount) << "every key in one group";
}

TEST_F(ScreenPixelsTest, KeyFillsAndGridLinesOfTheFullPaint) {
    startProgram();
    const ScreenLayout& l = layout();
    for (int i = 0; i < kKeyCount; ++i) {
        const POINT p = fillPoint(l, i % 6, i / 6);
        const KeyDef& key = keyTable[i];
        EXPECT_EQ(clientPixel(p.x, p.y), keyFill(kHandheldPalette, key, i / 6))
            << "key " << key.code;
        EXPECT_TRUE(cellHasLabelInk(i % 6, i / 6, keyFill(kHandheldPalette, key, i / 6),
                                    keyLabelColour(kHandheldPalette, key)))
            << "label of " << key.code;
    }
    for (int r = 0; r < kKeypadRows; ++r) {
        EXPECT_EQ(clientPixel(l.colX[2] + 10, l.rowY[r]), kDarkColour) << "dark row line " << r;
        if (r > 0) {
            EXPECT_EQ(clientPixel(l.colX[2] + 10, l.rowY[r] + 1), kLightColour) << "light " << r;
        }
    }
    for (int c = 0; c < kKeypadColumns; ++c) {
        EXPECT_EQ(clientPixel(l.colX[c], l.rowY[2] + 10), kDarkColour) << "dark column " << c;
        if (c > 0) {
            EXPECT_EQ(clientPixel(l.colX[c] + 1, l.rowY[2] + 10), kLightColour) << "light " << c;
        }
    }
    RECT client{};
    GetClientRect(app().mainWindow, &client);
    for (int x : {0, 100, static_cast<int>(client.right) - 1})
        EXPECT_EQ(clientPixel(x, 54), kKeypadFill) << "separator at x " << x;
    EXPECT_EQ(clientPixel(100, 53), kLightColour);
    EXPECT_EQ(clientPixel(100, 55), kLightColour);
}

// Wherever the pen is lifted after a pen-down on "5", with or without a drag on the way,
// "5" is drawn in its normal look again; the key under the pen-up is left as it was, and
// the pen-down alone entered the key.
TEST_F(ScreenPixelsTest, PenUpAnywhereReleasesThePressedKey) {
    startProgram();
    const ScreenLayout& l = layout();
    const POINT five = fillPoint(l, 2, 2);
    const POINT centre = keyCentre(l, 2, 2);
    const POINT three = keyCentre(l, 3, 3);
    RECT window{};
    GetWindowRect(app().mainWindow, &window);
    struct Lift {
        const char* where;
        POINT screen;
        bool drag;
    };
    const Lift lifts[] = {
        {"on the key", toScreen(centre.x, centre.y), false},
        {"at y 81, the keypad's top edge", toScreen(centre.x, 81), true},
        {"on the key 3", toScreen(three.x, three.y), true},
        {"on the expression line", toScreen(centre.x, 60), true},
        {"on a converter row", toScreen(centre.x, 10), true},
        {"above the window", POINT{centre.x, window.top - 5}, true},
        {"below the window, on the menu bar", POINT{centre.x, window.bottom + 5}, true},
    };
    std::wstring typed;
    for (const Lift& lift : lifts) {
        penDown(centre.x, centre.y);
        typed += L"5";
        EXPECT_EQ(clientPixel(five.x, five.y), kDarkColour) << lift.where;
        // The pressed look has no light grid lines: one dark block.
        EXPECT_EQ(clientPixel(l.colX[2] + 1, l.rowY[2] + 10), kDarkColour) << lift.where;
        if (lift.drag) platform::injectPenMove(lift.screen.x, lift.screen.y);
        platform::injectPenUp(lift.screen.x, lift.screen.y);
        runUntilIdle();
        EXPECT_EQ(clientPixel(five.x, five.y), kDigitKeyFill) << lift.where;
        EXPECT_EQ(clientPixel(l.colX[2] + 1, l.rowY[2] + 10), kLightColour) << lift.where;
        EXPECT_TRUE(cellHasLabelInk(2, 2, kDigitKeyFill, kTextColour)) << lift.where;
        EXPECT_EQ(clientPixel(fillPoint(l, 3, 3).x, fillPoint(l, 3, 3).y), kDigitKeyFill)
            << lift.where;
        EXPECT_FALSE(state().keyHeld) << lift.where;
        EXPECT_EQ(std::wstring(state().displayText), typed) << lift.where;
    }
}

// The repaint of a single key, pressed and released, follows the rule of the full paint.
TEST_F(ScreenPixelsTest, EachKeyPressedAndReleasedKeepsTheColourRule) {
    startProgram();
    const ScreenLayout& l = layout();
    for (int i = 0; i < kKeyCount; ++i) {
        const KeyDef& key = keyTable[i];
        const int col = i % 6;
        const int row = i / 6;
        const POINT p = fillPoint(l, col, row);
        const POINT centre = keyCentre(l, col, row);
        penDown(centre.x, centre.y);
        EXPECT_EQ(clientPixel(p.x, p.y), kDarkColour) << "pressed " << key.code;
        EXPECT_TRUE(cellHasLabelInk(col, row, kDarkColour, kLightColour))
            << "pressed label of " << key.code;
        penUp(centre.x, centre.y);
        EXPECT_EQ(clientPixel(p.x, p.y), keyFill(kHandheldPalette, key, row))
            << "released " << key.code;
        EXPECT_TRUE(cellHasLabelInk(col, row, keyFill(kHandheldPalette, key, row),
                                    keyLabelColour(kHandheldPalette, key)))
            << "released label of " << key.code;
    }
}

// A tapped key, drawn again alone, looks pixel for pixel as the full paint drew it: its label
// does not move.
TEST_F(ScreenPixelsTest, ATappedKeyLooksAsInTheFullPaint) {
    startProgram();
    const ScreenLayout& l = layout();
    auto cellPixels = [&](int col, int row) {
        std::vector<COLORREF> pixels;
        for (int y = l.rowY[row]; y < l.rowY[row] + l.rowHeight; ++y)
            for (int x = l.colX[col]; x < l.colX[col] + l.colWidth; ++x)
                pixels.push_back(clientPixel(x, y));
        return pixels;
    };
    std::vector<std::vector<COLORREF>> fullPaint;
    for (int i = 0; i < kKeyCount; ++i)
        fullPaint.push_back(cellPixels(i % 6, i / 6));
    for (int i = 0; i < kKeyCount; ++i) {
        const POINT centre = keyCentre(l, i % 6, i / 6);
        penDown(centre.x, centre.y);
        penUp(centre.x, centre.y);
        EXPECT_TRUE(cellPixels(i % 6, i / 6) == fullPaint[i])
            << "key " << keyTable[i].code << " after its tap";
    }
}

TEST_F(ScreenPixelsTest, RowZeroKeyAtY81AndTapsBelowTheKeypadAreIgnored) {
    startProgram();
    typeText(L"5");
    penDown(5, 81);
    penUp(5, 100);
    EXPECT_STREQ(state().displayText, L"5%") << "the % key of row 0, col 0";
    RECT client{};
    GetClientRect(app().mainWindow, &client);
    const std::wstring before = state().displayText;
    penDown(100, layout().rowY[4] + layout().rowHeight);  // the strip below the fifth row
    penUp(100, layout().rowY[4] + layout().rowHeight);
    EXPECT_EQ(std::wstring(state().displayText), before);
}

class BlackTextTest : public AppFixture {
  protected:
    // The darkest pixel of a rectangle, as the largest of its three channels: 0 is full black.
    int darkest(const RECT& rect) const {
        int darkest = 255;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                const COLORREF c = clientPixel(x, y);
                darkest =
                    std::min<int>(darkest, std::max({GetRValue(c), GetGValue(c), GetBValue(c)}));
            }
        }
        return darkest;
    }
};

// Text drawn in the text colour reads black: its strokes reach full ink, whatever weight
// the element asks for.
TEST_F(BlackTextTest, EveryBlackTextElementReachesFullInk) {
    startProgram();
    typeText(L"12+3x4");
    const ScreenLayout& l = layout();
    EXPECT_LE(darkest(l.unitRect[0]), 40) << "unit label of row 1";
    EXPECT_LE(darkest(l.unitRect[1]), 40) << "unit label of row 2";
    EXPECT_LE(darkest(l.valueRect[0]), 40) << "value of row 1";
    EXPECT_LE(darkest(l.valueRect[1]), 40) << "value of row 2";
    EXPECT_LE(darkest(l.exprRect), 40) << "expression line";
    // The rates date shares the expression line's area: measured with an empty expression.
    typeText(L"C");
    command(40048);
    EXPECT_LE(darkest(l.ratesRect), 40) << "rates date";
}

class RatesDateTest : public AppFixture {
  protected:
    // Any ink in the rates area; with an empty expression line nothing else is drawn there.
    bool ratesAreaHasText() const {
        const RECT& r = layout().ratesRect;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (clientPixel(x, y) != kLightColour) return true;
            }
        }
        return false;
    }
    std::vector<COLORREF> ratesAreaPixels() const {
        const RECT& r = layout().ratesRect;
        std::vector<COLORREF> pixels;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(clientPixel(x, y));
        }
        return pixels;
    }
    // The first pixel of the rates area that differs from `pixels`, as "x,y", or "".
    std::string firstDifference(const std::vector<COLORREF>& pixels) const {
        const RECT& r = layout().ratesRect;
        std::size_t i = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x, ++i) {
                if (clientPixel(x, y) != pixels[i])
                    return std::to_string(x).append(",").append(std::to_string(y));
            }
        }
        return "";
    }
};

TEST_F(RatesDateTest, DrawnOnlyWhileCurrencyIsShown) {
    startProgram();
    EXPECT_FALSE(ratesAreaHasText());
    command(40048);
    EXPECT_TRUE(ratesAreaHasText());
    command(40036);
    EXPECT_FALSE(ratesAreaHasText());
}

// The text is blended onto the background: a second drawing over the first would darken
// the edges of the letters.
TEST_F(RatesDateTest, UpdateRatesDrawsTheDateAsTheFullPaintDoes) {
    startProgram();
    command(40048);
    command(IDM_UPDATE_RATES);
    const std::vector<COLORREF> afterUpdate = ratesAreaPixels();
    InvalidateRect(app().mainWindow, nullptr, TRUE);
    runUntilIdle();
    EXPECT_TRUE(ratesAreaHasText());
    EXPECT_EQ(firstDifference(afterUpdate), "") << "first pixel that differs";
}

// Whatever the system's colours, each key of the high-contrast palette takes the window or the
// button colours by the same rule that tells the digit keys from the others.
TEST(HighContrastPaletteTest, DigitKeysAreWindowsAndTheOtherKeysButtons) {
    const SystemColours system{RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0),
                               RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0)};
    const Palette palette = highContrastPalette(system);
    for (int i = 0; i < kKeyCount; ++i) {
        const KeyDef& key = keyTable[i];
        const bool digit = keyLabelColour(kHandheldPalette, key) == kTextColour;
        EXPECT_EQ(keyFill(palette, key, i / 6), digit ? system.window : system.buttonFace)
            << key.code;
        EXPECT_EQ(keyLabelColour(palette, key), digit ? system.windowText : system.buttonText)
            << key.code;
    }
    EXPECT_EQ(palette.textBackground, system.window);
    EXPECT_EQ(palette.pressedKeyFill, system.highlight);
    EXPECT_EQ(palette.pressedKeyLabel, system.highlightText);
}

// High contrast turned on while the program runs draws the window anew in the system colours:
// the text areas and digit keys as windows, the other keys as buttons, a pressed key as the
// selection. Turned off again, the screen is the handheld's, pixel for pixel.
TEST_F(ScreenPixelsTest, HighContrastDrawsWithTheSystemColoursAndFollowsAChange) {
    startProgram();
    typeText(L"12+3");
    const std::vector<COLORREF> handheld = platform::deviceScreen();
    platform::deviceSetHighContrast(true);
    runUntilIdle();
    const COLORREF window = GetSysColor(COLOR_WINDOW), windowText = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), faceText = GetSysColor(COLOR_BTNTEXT);
    ASSERT_NE(window, kLightColour) << "the stand-in's high contrast differs from the handheld";
    const ScreenLayout& l = layout();
    for (const POINT& p : {POINT{0, 0}, POINT{l.unitRect[0].right, 10}, POINT{100, 55},
                           POINT{l.valueRect[1].left + 2, l.valueRect[1].top + 2}})
        EXPECT_EQ(clientPixel(p.x, p.y), window) << "text area at " << p.x << ", " << p.y;
    EXPECT_EQ(clientPixel(100, 54), windowText) << "separator";
    EXPECT_EQ(clientPixel(l.colX[2], l.rowY[2] + 10), faceText) << "grid line";
    for (int i = 0; i < kKeyCount; ++i) {
        const bool digit = keyLabelColour(kHandheldPalette, keyTable[i]) == kTextColour;
        const POINT p = fillPoint(l, i % 6, i / 6);
        EXPECT_EQ(clientPixel(p.x, p.y), digit ? window : face) << "key " << keyTable[i].code;
        EXPECT_TRUE(
            cellHasLabelInk(i % 6, i / 6, digit ? window : face, digit ? windowText : faceText))
            << "label of " << keyTable[i].code;
    }
    platform::deviceSetHighContrast(false);
    runUntilIdle();
    EXPECT_TRUE(platform::deviceScreen() == handheld) << "the handheld's colours again";

    platform::deviceSetHighContrast(true);
    runUntilIdle();
    const POINT five = keyCentre(l, 2, 2), fiveFill = fillPoint(l, 2, 2);
    penDown(five.x, five.y);
    EXPECT_EQ(clientPixel(fiveFill.x, fiveFill.y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(
        cellHasLabelInk(2, 2, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)));
    penUp(five.x, five.y);
    EXPECT_EQ(clientPixel(fiveFill.x, fiveFill.y), window);
}

}  // namespace
}  // namespace quillo::test
