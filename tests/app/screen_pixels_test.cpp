// The painted screen by pixel colour: key fills, grid lines, the separator, the pressed
// look and its pen-up rules, black text at full ink, and the rates date only in Currency.
#include <algorithm>

#include "resources/resource_ids.h"
#include "screen/palette.h"
#include "tests/app/app_fixture.h"

namespace quillo::test {
namespace {

using ScreenPixelsTest = AppFixture;

// A pixel inside the key's cell, clear of the label and of the light grid lines.
POINT fillPoint(const ScreenLayout& l, int col, int row) {
    return POINT{l.colX[col] + 4, l.rowY[row] + 4};
}

constexpr int kNormalFill[kKeyCount] = {3, 4, 4, 4, 1, 1, 4, 2, 2, 2, 3, 3, 4, 2, 2,
                                        2, 3, 3, 4, 2, 2, 2, 3, 3, 3, 2, 2, 3, 3, 3};

TEST_F(ScreenPixelsTest, KeyFillsAndGridLinesOfTheFullPaint) {
    startProgram();
    const ScreenLayout& l = layout();
    for (int i = 0; i < kKeyCount; ++i) {
        const POINT p = fillPoint(l, i % 6, i / 6);
        EXPECT_EQ(clientPixel(p.x, p.y), palette[kNormalFill[i]]) << "key " << keyTable[i].code;
    }
    for (int r = 0; r < kKeypadRows; ++r) {
        EXPECT_EQ(clientPixel(l.colX[2] + 10, l.rowY[r]), palette[5]) << "dark row line " << r;
        if (r > 0) {
            EXPECT_EQ(clientPixel(l.colX[2] + 10, l.rowY[r] + 1), palette[0]) << "light " << r;
        }
    }
    for (int c = 0; c < kKeypadColumns; ++c) {
        EXPECT_EQ(clientPixel(l.colX[c], l.rowY[2] + 10), palette[5]) << "dark column " << c;
        if (c > 0) {
            EXPECT_EQ(clientPixel(l.colX[c] + 1, l.rowY[2] + 10), palette[0]) << "light " << c;
        }
    }
    RECT client{};
    GetClientRect(app().mainWindow, &client);
    for (int x : {0, 100, static_cast<int>(client.right) - 1})
        EXPECT_EQ(clientPixel(x, 54), palette[3]) << "separator at x " << x;
    EXPECT_EQ(clientPixel(100, 53), palette[0]);
    EXPECT_EQ(clientPixel(100, 55), palette[0]);
}

TEST_F(ScreenPixelsTest, PressedLookUntilAPenUpBelowY81) {
    startProgram();
    const ScreenLayout& l = layout();
    const POINT five = fillPoint(l, 2, 2);
    const POINT centre = keyCentre(l, 2, 2);
    penDown(centre.x, centre.y);
    EXPECT_EQ(clientPixel(five.x, five.y), palette[5]);
    // The pressed look has no light grid lines: one dark block.
    EXPECT_EQ(clientPixel(l.colX[2] + 1, l.rowY[2] + 10), palette[5]);
    penUp(centre.x, 81);
    EXPECT_EQ(clientPixel(five.x, five.y), palette[5]) << "a pen-up at y 81 does not restore";
    EXPECT_TRUE(state().keyHeld);
    penUp(centre.x, centre.y);
    EXPECT_EQ(clientPixel(five.x, five.y), palette[2]);
    EXPECT_EQ(clientPixel(l.colX[2] + 1, l.rowY[2] + 10), palette[0]);
    EXPECT_FALSE(state().keyHeld);
    EXPECT_STREQ(state().displayText, L"5");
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
                if (clientPixel(x, y) != palette[0]) return true;
            }
        }
        return false;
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

}  // namespace
}  // namespace quillo::test
