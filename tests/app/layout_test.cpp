// Screen layout from the client rectangle, and the keypad hit test on it.
#include <gtest/gtest.h>

#include "screen/pen_input.h"
#include "screen/screen_layout.h"

namespace quillo {
namespace {

// Checks the pixel geometry computeLayout derives from a client rectangle, then feeds such layouts
// to hitTestKey. A Screen needs both calc and layout set first, since a hit is reported by the
// return value and by pressedCol and pressedRow in the calculator's state.
TEST(ScreenLayout, DeviceClientOf238By266) {
    const ScreenLayout l = computeLayout(RECT{0, 0, 238, 266});
    EXPECT_EQ(l.unitRect[0].right, 79);
    EXPECT_EQ(l.unitRect[1].top, 27);
    EXPECT_EQ(l.unitRect[1].bottom, 54);
    EXPECT_EQ(l.valueRect[0].left, 80);
    EXPECT_EQ(l.valueRect[1].right, 237);
    EXPECT_EQ(l.exprRect.top, 56);
    EXPECT_EQ(l.exprRect.bottom, 81);
    EXPECT_EQ(l.ratesRect.right, 79);
    EXPECT_EQ(l.keypadRect.top, 81);
    EXPECT_EQ(l.keypadRect.bottom, 266);
    // 238 / 6 rounds down to 39, which leaves 4 pixels over at the right; (266 - 81) / 5 is
    // exactly 37.
    EXPECT_EQ(l.colWidth, 39);
    EXPECT_EQ(l.rowHeight, 37);
    EXPECT_EQ(l.colX[5], 195);
    EXPECT_EQ(l.rowY[4], 81 + 4 * 37);
}

TEST(ScreenLayout, ClientTooSmallForAKeypadHasNoCells) {
    for (const RECT client : {RECT{0, 0, 5, 300}, RECT{0, 0, 240, 85}, RECT{0, 0, 0, 0}}) {
        const ScreenLayout l = computeLayout(client);
        EXPECT_TRUE(l.colWidth == 0 || l.rowHeight == 0) << client.right << "x" << client.bottom;
    }
}

struct HitCase {
    const char* name;
    int x, y;
    bool hit;
    int col, row;
};

TEST(HitTestKey, CellsStripsAndOutside) {
    // Row 0 ends at y 81 + 36 = 117. x 236 lies past 6 * 39 = 234 yet counts as column 5, while y
    // 266 is a miss.
    const HitCase cases[] = {
        {"top left key at y 81", 0, 81, true, 0, 0},
        {"last pixel of row 0", 38, 117, true, 0, 0},
        {"first pixel of row 1", 39, 118, true, 1, 1},
        {"strip right of column 5", 236, 100, true, 5, 0},
        {"last row", 100, 81 + 4 * 37 + 36, true, 2, 4},
        {"strip below row 4", 100, 81 + 5 * 37, false, -1, -1},
        {"pen-up far outside", 70000, 70000, false, -1, -1},
        {"above the keypad", 10, 80, false, -1, -1},
    };
    Calculator calc;
    Screen screen;
    screen.calc = &calc;
    screen.layout = computeLayout(RECT{0, 0, 238, 266});
    for (const HitCase& c : cases) {
        // Reset so that a cell from the previous case cannot pass for this one's result.
        calc.state.pressedCol = -1;
        calc.state.pressedRow = -1;
        EXPECT_EQ(hitTestKey(screen, c.x, c.y), c.hit) << c.name;
        EXPECT_EQ(calc.state.pressedCol, c.col) << c.name;
        EXPECT_EQ(calc.state.pressedRow, c.row) << c.name;
    }
}

TEST(HitTestKey, ZeroSizedLayoutTakesNoKey) {
    Calculator calc;
    Screen screen;
    screen.calc = &calc;
    // 4 / 6 and (84 - 81) / 5 both round down to 0, though the tap is inside the client.
    screen.layout = computeLayout(RECT{0, 0, 4, 84});
    EXPECT_FALSE(hitTestKey(screen, 1, 82));
}

}  // namespace
}  // namespace quillo
