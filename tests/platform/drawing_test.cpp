// Drawing: FillRect and Rectangle pixel rules, object selection and deletion, text state,
// painting (erase with the class brush, clip to the update region) and clipping to the client
// area and under the windows above.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "device_fixture.h"
#include "platform/device/screen_state.h"

using namespace platform_test;

namespace {

// Draws through the GDI calls on a headless device and reads the composed screen back pixel by
// pixel. Tests built on the fixture share one layout: a bordered window at the default position,
// whose client coordinates onScreen turns into screen coordinates. Most drawing follows the same
// cycle of getting a context, creating objects, drawing, then giving both back, and the order
// matters because a selected object cannot be deleted. Expected edges follow the rule that a
// rectangle excludes its right column and bottom row.
constexpr COLORREF kGreen = RGB(0, 160, 0);
// The colour of a window's one-pixel border.
constexpr COLORREF kFrame = RGB(32, 32, 32);

class DrawingTest : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // Client area at screen (1, 27), 238 x 266.
        window = makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
        ASSERT_NE(window, nullptr);
        // Lets the window's first painting finish, so tests draw on a white client area with no
        // paint pending.
        platform::deviceRunUntilIdle();
    }
    // Moves a client rectangle by the client origin: {10, 20, 30, 40} becomes {11, 47, 31, 67}.
    static RECT onScreen(const RECT& r) {
        return RECT{r.left + 1, r.top + 27, r.right + 1, r.bottom + 27};
    }
    HWND window = nullptr;
};

TEST_F(DrawingTest, FillRectCoversLeftAndTopButNotRightAndBottom) {
    struct Case {
        const char* name;
        RECT rect;
    };
    const Case cases[] = {{"small", {10, 20, 30, 40}},
                          {"one pixel", {50, 60, 51, 61}},
                          {"at the client origin", {0, 0, 4, 3}},
                          {"empty width", {70, 70, 70, 80}},
                          {"inverted", {90, 90, 80, 80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dc = GetDC(window);
        HBRUSH brush = CreateSolidBrush(kRed);
        // Returns 1 for the empty and inverted rectangles too, although they cover no pixel.
        EXPECT_EQ(FillRect(dc, &c.rect, brush), 1);
        // FillRect takes the brush as an argument and does not select it, so it can be deleted
        // while the context is still held.
        DeleteObject(brush);
        ReleaseDC(window, dc);
        RECT inside = onScreen(c.rect);
        EXPECT_TRUE(screenAreaIs(inside, kRed));
        // For these rectangles the check above visits no pixel and passes by itself, so they need
        // a check of their own.
        bool empty = c.rect.right <= c.rect.left || c.rect.bottom <= c.rect.top;
        if (!empty) {
            EXPECT_TRUE(screenAreaIs(
                RECT{inside.right, inside.top, inside.right + 1, inside.bottom}, kWhite));
            EXPECT_TRUE(screenAreaIs(
                RECT{inside.left, inside.bottom, inside.right, inside.bottom + 1}, kWhite));
            // At client x = 0 the column to the left is the window's border, not white client
            // area.
            if (c.rect.left > 0) {
                EXPECT_TRUE(screenAreaIs(
                    RECT{inside.left - 1, inside.top, inside.left, inside.bottom}, kWhite));
            }
        } else {
            EXPECT_TRUE(screenAreaIs(onScreen(RECT{80, 70, 91, 91}), kWhite));
        }
    }
}

TEST_F(DrawingTest, RectangleDrawsPenOutlineInsideAndBrushWithin) {
    HDC dc = GetDC(window);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    HBRUSH brush = CreateSolidBrush(kGreen);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    EXPECT_TRUE(Rectangle(dc, 5, 5, 15, 12));
    // Puts the old objects back first, since the deletions below are expected to succeed and a
    // selected object is refused.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    ReleaseDC(window, dc);

    EXPECT_TRUE(screenAreaIs(onScreen({5, 5, 15, 6}), kBlue)) << "top edge y = 5";
    EXPECT_TRUE(screenAreaIs(onScreen({5, 11, 15, 12}), kBlue)) << "bottom edge y = b - 1";
    EXPECT_TRUE(screenAreaIs(onScreen({5, 5, 6, 12}), kBlue)) << "left edge x = 5";
    EXPECT_TRUE(screenAreaIs(onScreen({14, 5, 15, 12}), kBlue)) << "right edge x = r - 1";
    // The outline takes one pixel on each side of the 10 x 7 rectangle, which leaves 8 x 5 for the
    // brush.
    EXPECT_TRUE(screenAreaIs(onScreen({6, 6, 14, 11}), kGreen)) << "inside";
    EXPECT_TRUE(screenAreaIs(onScreen({15, 5, 16, 12}), kWhite)) << "column x = r";
    EXPECT_TRUE(screenAreaIs(onScreen({5, 12, 15, 13}), kWhite)) << "row y = b";
}

TEST_F(DrawingTest, OnePixelHighRectangleIsALineInThePenColour) {
    HDC dc = GetDC(window);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(dc, pen);
    // With a height of 1 the top edge y = 54 and the bottom edge y = 55 - 1 are the same row, so
    // the pen covers everything and no brush shows.
    Rectangle(dc, 0, 54, 238, 55);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(window, dc);
    EXPECT_TRUE(screenAreaIs(onScreen({0, 54, 238, 55}), kRed));
    EXPECT_TRUE(screenAreaIs(onScreen({0, 53, 238, 54}), kWhite));
    EXPECT_TRUE(screenAreaIs(onScreen({0, 55, 238, 56}), kWhite));
}

// The screen is composed again only where drawing changed pixels: after each step, what was
// composed step by step is what a composition of the whole screen gives. The steps fill over
// pixels that have the colour already in some rows and not in others, and draw text over them.
TEST_F(DrawingTest, ComposingOnlyTheChangesGivesTheWholeComposition) {
    const auto fill = [this](RECT rect, COLORREF colour) {
        HDC dc = GetDC(window);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
    };
    // The rectangle is taken by value because DrawTextW wants one it may write to. The green
    // background colour shows only in OPAQUE mode; with TRANSPARENT the pixels between the strokes
    // stay as they were.
    const auto text = [this](const wchar_t* line, RECT rect, COLORREF colour, int mode) {
        HDC dc = GetDC(window);
        LOGFONTW logFont{};
        logFont.lfHeight = 18;
        HFONT font = CreateFontIndirectW(&logFont);
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, colour);
        SetBkColor(dc, kGreen);
        SetBkMode(dc, mode);
        DrawTextW(dc, line, -1, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(window, dc);
    };
    // The order is part of the test, since each step draws over what the earlier ones left. Some
    // steps change nothing, such as the first white fill on a white client and the second fill of
    // the same red column.
    const std::function<void()> steps[] = {
        [&] {
            fill({80, 0, 237, 26}, kWhite);
        },
        [&] {
            text(L"1234.5", {80, 0, 237, 26}, RGB(0, 0, 0), TRANSPARENT);
        },
        [&] {
            fill({80, 0, 237, 26}, kWhite);
        },
        [&] {
            fill({80, 10, 120, 12}, kRed);
        },
        [&] {
            // Rows 10 and 11 are already red from x = 80 to 119, while the other rows are white
            // throughout, so the changed span differs from row to row.
            fill({60, 5, 200, 20}, kRed);
        },
        [&] {
            text(L"7", {60, 5, 200, 20}, kWhite, OPAQUE);
        },
        [&] {
            fill({0, 0, 238, 266}, kWhite);
        },
        [&] {
            fill({40, 40, 41, 200}, kRed);
        },
        [&] {
            fill({40, 40, 41, 200}, kRed);
        },
        [&] {
            // The text area includes the red column at x = 40, so red text may meet pixels that
            // already have its colour.
            text(L"(8)", {10, 150, 50, 190}, kRed, TRANSPARENT);
        },
    };
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        step();
        // A copy, not a reference, because the screen is composed again below and the earlier
        // pixels must survive that.
        const std::vector<std::uint32_t> composed = platform::composedScreen().pixels;
        // Makes the next composedScreen call compose everything, which gives the reference for the
        // step-by-step result.
        platform::markScreenStale();
        EXPECT_TRUE(composed == platform::composedScreen().pixels);
    }
}

TEST_F(DrawingTest, SelectObjectReturnsTheReplacedObjectAndDeleteRefusesSelectedOnes) {
    HDC dc = GetDC(window);
    HBRUSH first = CreateSolidBrush(kRed);
    HBRUSH second = CreateSolidBrush(kGreen);
    HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
    // A fresh context holds the stock white brush and black pen, and the first selection hands
    // them back.
    EXPECT_EQ(SelectObject(dc, first), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(second)) << "selected brush";
    EXPECT_FALSE(DeleteObject(pen)) << "selected pen";
    EXPECT_TRUE(DeleteObject(first)) << "brush no longer selected";
    EXPECT_FALSE(DeleteObject(first)) << "deleted twice";
    // The next object made is a new handle: the deleted one stays unknown.
    HBRUSH third = CreateSolidBrush(kBlue);
    EXPECT_NE(third, first);
    EXPECT_EQ(SelectObject(dc, first), nullptr) << "selecting a deleted object";
    EXPECT_FALSE(DeleteObject(first)) << "deleted, and another made since";
    // Getting second back shows that the failed selection of the deleted brush left the context
    // unchanged.
    EXPECT_EQ(SelectObject(dc, third), second);
    EXPECT_EQ(SelectObject(dc, second), third);
    // The brush second and the pen are still selected here; releasing the context is what lets
    // them be deleted below.
    ReleaseDC(window, dc);
    EXPECT_TRUE(DeleteObject(second)) << "released context gives up its objects";
    EXPECT_TRUE(DeleteObject(third));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST_F(DrawingTest, TextStateSettersReturnThePreviousValue) {
    HDC dc = GetDC(window);
    // The first call of each pair shows a fresh context's default, OPAQUE and black; the second
    // shows that the first took effect.
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetTextColor(dc, kRed), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, kBlue), kRed);
    ReleaseDC(window, dc);
}

TEST_F(DrawingTest, DrawingStaysInsideTheClientAreaAndUnderWindowsAbove) {
    // Made after the fixture's window, so it lies above it. It has no border, so its client area
    // is exactly screen {100, 100, 150, 150}.
    HWND above = makeWindow(WS_VISIBLE, 100, 100, 50, 50);
    HDC aboveDc = GetDC(above);
    HBRUSH green = CreateSolidBrush(kGreen);
    RECT all{0, 0, 50, 50};
    FillRect(aboveDc, &all, green);
    ReleaseDC(above, aboveDc);

    HDC dc = GetDC(window);
    HBRUSH red = CreateSolidBrush(kRed);
    // Reaches past the client area on all four sides, so clipping alone protects the border and
    // the window above.
    RECT huge{-100, -100, 1000, 1000};
    FillRect(dc, &huge, red);
    ReleaseDC(window, dc);
    DeleteObject(red);
    DeleteObject(green);

    // The window spans rows 26 to 26 + 268 = 294, exclusive, and columns 0 to 240; the four strips
    // are its outermost pixels.
    EXPECT_TRUE(screenAreaIs({0, 26, 240, 27}, kFrame)) << "top border";
    EXPECT_TRUE(screenAreaIs({0, 26, 1, 294}, kFrame)) << "left border";
    EXPECT_TRUE(screenAreaIs({239, 26, 240, 294}, kFrame)) << "right border";
    EXPECT_TRUE(screenAreaIs({0, 293, 240, 294}, kFrame)) << "bottom border";
    // Stops at row 100, where the other window begins.
    EXPECT_TRUE(screenAreaIs({1, 27, 239, 100}, kRed));
    EXPECT_TRUE(screenAreaIs({100, 100, 150, 150}, kGreen)) << "window above";
}

TEST_F(DrawingTest, BeginPaintErasesWithTheClassBrushAndClipsToTheUpdateRegion) {
    HDC dc = GetDC(window);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 238, 266};
    // Red all over first, so that pixels erased to white, painted blue or left alone can be told
    // apart.
    FillRect(dc, &all, red);
    ReleaseDC(window, dc);
    DeleteObject(red);

    recorder().onMessage = [](HWND w, UINT message, WPARAM, LPARAM, LRESULT& result) {
        // Other messages, the background erase among them, go on to the default handling, which is
        // where the class brush is applied.
        if (message != WM_PAINT) return false;
        PAINTSTRUCT paint;
        HDC paintDc = BeginPaint(w, &paint);
        EXPECT_EQ(paint.rcPaint.left, 10);
        EXPECT_EQ(paint.rcPaint.bottom, 30);
        HBRUSH blue = CreateSolidBrush(kBlue);
        // Wider and higher than the update region on purpose: clipped to {10, 10, 20, 30}, only
        // {10, 10, 20, 15} can turn blue.
        RECT stripe{0, 0, 238, 15};
        FillRect(paintDc, &stripe, blue);
        DeleteObject(blue);
        EndPaint(w, &paint);
        result = 0;
        return true;
    };
    RECT update{10, 10, 20, 30};
    InvalidateRect(window, &update, TRUE);
    // Sends WM_PAINT straight to the window procedure, so the result can be checked without
    // running the message loop.
    UpdateWindow(window);
    EXPECT_TRUE(screenAreaIs(onScreen({10, 10, 20, 15}), kBlue))
        << "drawn inside the update region";
    EXPECT_TRUE(screenAreaIs(onScreen({10, 15, 20, 30}), kWhite)) << "erased with the class brush";
    EXPECT_TRUE(screenAreaIs(onScreen({0, 0, 10, 15}), kRed)) << "outside the update region";
    EXPECT_TRUE(screenAreaIs(onScreen({20, 10, 30, 30}), kRed)) << "outside the update region";
}

TEST_F(DrawingTest, BorderShrinksTheClientAndDefaultPositionIsTheVisibleDesktop) {
    RECT client, outer;
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    // The border takes one pixel per side: 240 - 2 = 238 and 268 - 2 = 266. A client rectangle
    // starts at 0, so right and bottom are its size.
    EXPECT_EQ(client.right, 238);
    EXPECT_EQ(client.bottom, 266);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 26);
    // Style 0 has no border, so the client area is the whole default size: 240 wide and 320 - 26 =
    // 294 high.
    HWND plain = makeWindow(0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    GetClientRect(plain, &client);
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 294) << "visible desktop {0, 26, 240, 320}";
}

TEST_F(DrawingTest, ScreenShowsTaskbarWithTitleAndWindowBelow) {
    // The taskbar is dark; the title is drawn in white somewhere on it.
    RECT ink = inkBox({0, 0, 240, 26}, RGB(36, 36, 40));
    // inkBox gives an all-zero box when nothing differs from the background, so a missing title
    // fails here.
    EXPECT_GT(ink.right, ink.left) << "title ink on the taskbar";
    // The top right corner keeps the bare taskbar colour, which confirms the background that the
    // ink was measured against.
    EXPECT_TRUE(pixelIs(239, 0, RGB(36, 36, 40)));
}

}  // namespace
