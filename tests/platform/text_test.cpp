// Fonts and DrawTextW: placement of the ink for each alignment, vertical centring only on a
// single line, line breaks, clipping, tab expansion, "&" drawn as itself, the cell height of
// a positive lfHeight, weight and colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "device_fixture.h"

using namespace platform_test;

namespace {

// Draws short texts into a bordered window and judges them by the pixels that end up on the
// screen. Most tests go through draw(), which wipes the client, draws with a font made for that
// call and returns the ink's bounding box, so two calls can be compared without leftovers from the
// first. Rectangles are in client coordinates while pixel reads are in screen coordinates; the
// client starts at screen (1, 27), which is where the added and subtracted 1 and 27 come from. Ink
// means anything that is not white.
class TextTest : public DeviceTest {
  protected:
    void SetUp() override {
        DeviceTest::SetUp();
        window = makeWindow(WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT, 240, 268);
        // Messages still pending from the window's creation are handled now, so that no late paint
        // covers what a test draws.
        platform::deviceRunUntilIdle();
    }
    // Clears the client, draws `text` in client rectangle `rect`, and returns the ink's
    // bounding box in client coordinates (empty when nothing was drawn). `drawn` gets
    // DrawTextW's result.
    RECT draw(const wchar_t* text, RECT rect, UINT format, LONG height = 18, LONG width = 8,
              LONG weight = 400, COLORREF colour = RGB(0, 0, 0), int* drawn = nullptr) {
        HDC dc = GetDC(window);
        // The whole client: the 240 x 268 window less a 1-pixel border on each side.
        RECT all{0, 0, 238, 266};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        LOGFONTW logFont{};
        logFont.lfHeight = height;
        logFont.lfWidth = width;
        logFont.lfWeight = weight;
        HFONT font = CreateFontIndirectW(&logFont);
        EXPECT_NE(font, nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour);
        // `rect` is this method's own copy, so whatever DrawTextW writes to it does not reach the
        // caller's rectangle.
        int result = DrawTextW(dc, text, -1, &rect, format);
        if (drawn) *drawn = result;
        // The font has to leave the DC before it is deleted; the next line expects the deletion to
        // succeed.
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(font));
        ReleaseDC(window, dc);
        // The search covers the whole client, not just `rect`, so ink that escapes the rectangle
        // is found too. The clipping test depends on this.
        RECT ink = inkBox({1, 27, 239, 293}, kWhite);
        // An empty box goes back as inkBox gave it, without the shift to client coordinates;
        // callers may test it only for emptiness.
        if (ink.right <= ink.left) return ink;
        return RECT{ink.left - 1, ink.top - 27, ink.right - 1, ink.bottom - 27};
    }

    HWND window = nullptr;
};

std::string describe(const RECT& r) {
    return std::string("{").append(std::to_string(r.left)) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

TEST_F(TextTest, InkIsPlacedByAlignmentInsideTheRectangle) {
    const RECT box{20, 40, 220, 80};
    struct Case {
        const char* name;
        UINT format;
    };
    const Case cases[] = {{"left", DT_LEFT}, {"centre", DT_CENTER}, {"right", DT_RIGHT}};
    for (const Case& c : cases) {
        RECT ink = draw(L"808", box, c.format | DT_VCENTER | DT_SINGLELINE);
        SCOPED_TRACE(std::string(c.name) + " ink " + describe(ink));
        ASSERT_GT(ink.right, ink.left);
        EXPECT_GE(ink.left, box.left);
        EXPECT_LE(ink.right, box.right);
        // Left and right measure the gap to their own edge. Centre compares the sums of the edges,
        // which is twice the distance between the middles and avoids halves: ink 108..133 in the
        // box 20..220 gives 241 - 240 = 1, half a pixel off.
        int slack = c.format == DT_LEFT ? ink.left - box.left
                    : c.format == DT_RIGHT
                        ? box.right - ink.right
                        : std::abs((ink.left + ink.right) - (box.left + box.right));
        // The 3 allowed for centred text is therefore one and a half pixels, against two for the
        // side alignments, where the glyph's own side bearing counts.
        EXPECT_LE(slack, c.format == DT_CENTER ? 3 : 2);
        // Digits sit in the middle of the cell, so the cell's centring centres them.
        EXPECT_LE(std::abs((ink.top + ink.bottom) - (box.top + box.bottom)), 4);
    }
}

TEST_F(TextTest, VerticalCentringActsOnlyOnASingleLine) {
    const RECT box{20, 40, 220, 100};
    // The box is 60 high and the cell 18, so a centred cell starts 21 below the top; the limits of
    // 6 and 20 below tell the two placements apart.
    RECT single = draw(L"8", box, DT_VCENTER | DT_SINGLELINE);
    RECT multi = draw(L"8", box, DT_VCENTER);
    RECT bottom = draw(L"8", box, DT_BOTTOM | DT_SINGLELINE);
    EXPECT_LT(multi.top - box.top, 6)
        << "without DT_SINGLELINE the text stays at the top: " << describe(multi);
    EXPECT_GT(single.top - box.top, 20) << describe(single);
    EXPECT_LT(box.bottom - bottom.bottom, 6) << describe(bottom);
}

TEST_F(TextTest, LineFeedsBreakLinesOneCellApartUnlessSingleLine) {
    const RECT box{20, 40, 220, 200};
    int oneHeight = 0, twoHeight = 0, singleHeight = 0;
    RECT one = draw(L"8", box, DT_LEFT, 18, 8, 400, 0, &oneHeight);
    RECT two = draw(L"8\n8", box, DT_LEFT, 18, 8, 400, 0, &twoHeight);
    // CR LF has to count as one break: its ink must end where that of the plain line feed ends,
    // not a cell lower.
    RECT crlf = draw(L"8\r\n8", box, DT_LEFT);
    RECT single = draw(L"8\n8", box, DT_LEFT | DT_SINGLELINE, 18, 8, 400, 0, &singleHeight);
    EXPECT_EQ(oneHeight, 18) << "a positive lfHeight is the cell height";
    EXPECT_EQ(twoHeight, 36);
    EXPECT_EQ(singleHeight, 18);
    EXPECT_EQ(two.top, one.top);
    EXPECT_EQ(two.bottom, one.bottom + 18) << describe(one) << " " << describe(two);
    EXPECT_EQ(crlf.bottom, two.bottom);
    EXPECT_EQ(two.right, one.right);
    EXPECT_EQ(single.bottom, one.bottom);
    // With DT_SINGLELINE both digits share a line, so the ink reaches further right instead of
    // further down.
    EXPECT_GT(single.right, one.right);
}

TEST_F(TextTest, ClippedToTheRectangleUnlessNoClip) {
    // Only 30 pixels wide: ten W at an average width of 8 overrun it by far, so the unclipped ink
    // must pass x = 70.
    const RECT box{10, 100, 40, 120};
    RECT clipped = draw(L"WWWWWWWWWW", box, DT_LEFT | DT_SINGLELINE);
    RECT free = draw(L"WWWWWWWWWW", box, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    EXPECT_LE(clipped.right, box.right) << describe(clipped);
    EXPECT_GE(clipped.left, box.left);
    EXPECT_GT(free.right, box.right + 30) << describe(free);
    // Three cells need 54 pixels and the rectangle has 10, which tests the clip at the bottom
    // edge; the calls above test the sides.
    RECT tall = draw(L"8\n8\n8", RECT{10, 100, 100, 110}, DT_LEFT);
    EXPECT_LE(tall.bottom, 110) << describe(tall);
}

TEST_F(TextTest, TabsExpandToEightAverageWidthsOnlyWhenAsked) {
    const RECT box{10, 100, 230, 130};
    RECT expanded = draw(L"\tI", box, DT_LEFT | DT_SINGLELINE | DT_EXPANDTABS);
    RECT plain = draw(L"\tI", box, DT_LEFT | DT_SINGLELINE);
    // lfWidth 8: the first tab stop is 64 pixels from the left edge.
    EXPECT_GE(expanded.left - box.left, 64) << describe(expanded);
    // The 4 pixels of play are for the blank space at the left of the "I" itself.
    EXPECT_LE(expanded.left - box.left, 68) << describe(expanded);
    EXPECT_LT(plain.left - box.left, 12) << "a tab is as wide as a blank: " << describe(plain);
}

// As the real call: "&" marks the letter after it (and is not drawn) unless DT_NOPREFIX; one at
// the end is drawn.
TEST_F(TextTest, AmpersandIsAPrefixUnlessNoPrefix) {
    const RECT box{10, 100, 230, 130};
    RECT alone = draw(L"&", box, DT_LEFT | DT_SINGLELINE);
    RECT pair = draw(L"AB", box, DT_LEFT | DT_SINGLELINE);
    RECT marked = draw(L"A&B", box, DT_LEFT | DT_SINGLELINE);
    RECT joined = draw(L"A&B", box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(alone.right, alone.left);
    // Equal widths show that the prefix takes up no room in the line; with DT_NOPREFIX the same
    // string must be clearly wider.
    EXPECT_EQ(marked.right - marked.left, pair.right - pair.left) << describe(marked);
    EXPECT_GT(joined.right - joined.left, pair.right - pair.left + 5);
}

TEST_F(TextTest, AverageWidthScalesHorizontallyAndWeightThickens) {
    const RECT box{5, 100, 235, 130};
    RECT narrow = draw(L"abcdefghij", box, DT_LEFT | DT_SINGLELINE, 18, 4);
    RECT wide = draw(L"abcdefghij", box, DT_LEFT | DT_SINGLELINE, 18, 10);
    // lfWidth 0 asks for the font's natural proportions, expected to lie between the widths 4 and
    // 10.
    RECT natural = draw(L"abcdefghij", box, DT_LEFT | DT_SINGLELINE, 18, 0);
    int narrowWidth = narrow.right - narrow.left, wideWidth = wide.right - wide.left;
    // Ink should grow with lfWidth, give or take a fifth: a narrow width of 40 expects 100, within
    // 20. Side bearings and rounding keep it from being exact.
    EXPECT_NEAR(wideWidth, narrowWidth * 10 / 4, narrowWidth * 10 / 4 / 5);
    EXPECT_GT(natural.right - natural.left, narrowWidth);
    EXPECT_LT(natural.right - natural.left, wideWidth);

    // Counts dark pixels left on the screen by draw(), whose returned box is not needed. Since
    // draw() clears the client first, the two weights do not add up.
    auto inkCount = [&](LONG weight) {
        draw(L"HHHH", box, DT_LEFT | DT_SINGLELINE, 18, 8, weight);
        int dark = 0;
        // Screen rows 127..159 are client rows 100..132, and column 6 is the box's left edge at
        // client 5. For black text on white, the green channel alone tells dark from light.
        for (int y = 127; y < 160; ++y)
            for (int x = 6; x < 120; ++x)
                if (GetGValue(platform::devicePixel(x, y)) < 128) ++dark;
        return dark;
    };
    EXPECT_GT(inkCount(700), inkCount(200) * 3 / 2);
}

TEST_F(TextTest, TextColourAndOpaqueBackground) {
    // The heavy weight gives stems wide enough to hold pixels without any blending, which the
    // search below needs.
    RECT ink =
        draw(L"H", RECT{10, 100, 100, 130}, DT_LEFT | DT_SINGLELINE, 18, 8, 700, RGB(200, 0, 0));
    bool fullRed = false;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x)
            fullRed |= platform::devicePixel(x + 1, y + 27) == RGB(200, 0, 0);
    EXPECT_TRUE(fullRed) << "fully covered pixels have the text colour";

    // No background mode is set here: the test relies on a newly obtained DC being OPAQUE,
    // although draw() made its own DC transparent.
    HDC dc = GetDC(window);
    SetBkColor(dc, RGB(0, 0, 255));
    RECT box{10, 150, 200, 180};
    int height = DrawTextW(dc, L"H", 1, &box, DT_LEFT | DT_SINGLELINE);
    ReleaseDC(window, dc);
    EXPECT_GT(height, 0);
    EXPECT_TRUE(pixelIs(11, 27 + 150, RGB(0, 0, 255))) << "OPAQUE fills behind the text";
    // The returned height locates the first row below the cell, still white from the clearing in
    // draw().
    EXPECT_TRUE(pixelIs(11, 27 + 150 + height, kWhite)) << "only the text's cell";
}

// Transparent text blends each pixel with what lies under it alone: over a checkerboard of two
// colours it shows, pixel by pixel, what it shows over either colour whole, for inks and
// backgrounds in turn (more pairs than a glyph keeps ready) and for the first pair again.
TEST_F(TextTest, TransparentInkOverAPatternIsEachPixelsOwnBlend) {
    const RECT box{10, 100, 200, 130};
    // The same box in screen coordinates, 11..201 by 127..157, for reading the pixels back.
    const RECT area{1 + box.left, 27 + box.top, 1 + box.right, 27 + box.bottom};
    // Fills the box with `a` where `checker` says so, else with `b`, draws the text over it and
    // returns the box's pixels.
    const auto drawOver = [&](COLORREF ink, COLORREF a, COLORREF b, auto checker) {
        HDC dc = GetDC(window);
        HBRUSH brushA = CreateSolidBrush(a);
        HBRUSH brushB = CreateSolidBrush(b);
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                // One fill per pixel lets `checker` decide each one separately. It gets client
                // coordinates, as the comparison at the end must too.
                RECT pixel{x, y, x + 1, y + 1};
                FillRect(dc, &pixel, checker(x, y) ? brushA : brushB);
            }
        DeleteObject(brushA);
        DeleteObject(brushB);
        LOGFONTW logFont{};
        logFont.lfHeight = 18;
        HFONT font = CreateFontIndirectW(&logFont);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        RECT rect = box;
        DrawTextW(dc, L"W8g&&Q%", -1, &rect, DT_LEFT | DT_SINGLELINE);
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(window, dc);
        std::vector<COLORREF> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(platform::devicePixel(x, y));
        return pixels;
    };
    // Always chooses `a`, so a whole background in the other colour is made by passing the two
    // colours swapped.
    const auto whole = [](int, int) { return true; };
    // Squares of 3 x 3 pixels, small enough for the colours to change within a glyph. At (10,
    // 100), 3 + 33 is even and gives `a`; at (12, 100), 4 + 33 is odd and gives `b`.
    const auto checkerboard = [](int x, int y) { return (x / 3 + y / 3) % 2 == 0; };
    struct Pair {
        COLORREF ink, a, b;
    };
    const Pair pairs[] = {{RGB(0, 0, 0), kWhite, RGB(42, 145, 211)},
                          {kWhite, RGB(5, 41, 67), RGB(155, 196, 224)},
                          {RGB(200, 0, 0), RGB(0, 90, 0), kWhite},
                          {RGB(0, 0, 0), RGB(155, 196, 224), RGB(23, 115, 182)},
                          {RGB(10, 20, 30), RGB(250, 240, 230), RGB(0, 0, 0)},
                          {RGB(0, 0, 0), kWhite, RGB(42, 145, 211)}};
    const int width = box.right - box.left;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << "ink " << p.ink << " over " << p.a << " and " << p.b);
        const auto overA = drawOver(p.ink, p.a, p.b, whole);
        const auto overB = drawOver(p.ink, p.b, p.a, whole);
        const auto mixed = drawOver(p.ink, p.a, p.b, checkerboard);
        // Without ink all three pictures would be bare backgrounds and the comparison would pass
        // while proving nothing.
        ASSERT_GT(std::count_if(overA.begin(), overA.end(), [&](COLORREF c) { return c != p.a; }),
                  0)
            << "the text drew no ink";
        int differing = 0;
        for (std::size_t i = 0; i < mixed.size(); ++i) {
            // Turns the index back into the client position drawOver read it from, row by row:
            // with a width of 190, i = 200 is (20, 101), an odd square, so it is compared with
            // overB.
            const int x = box.left + static_cast<int>(i) % width;
            const int y = box.top + static_cast<int>(i) / width;
            differing += mixed[i] != (checkerboard(x, y) ? overA[i] : overB[i]);
        }
        EXPECT_EQ(differing, 0);
    }
}

// The measure is the width DrawTextW lays the line out with: right-aligned text of that width
// starts where its rectangle's width minus the measure says.
TEST_F(TextTest, TextExtentIsTheWidthTheLineIsLaidOutWith) {
    HDC dc = GetDC(window);
    LOGFONTW logFont{};
    logFont.lfHeight = 18;
    HFONT font = CreateFontIndirectW(&logFont);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE whole{};
    SIZE part{};
    SIZE none{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"WWii", 4, &whole));
    // The count limits what is measured: 2 takes just "WW" of the same string.
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"WWii", 2, &part));
    ASSERT_TRUE(GetTextExtentPoint32W(dc, L"", 0, &none));
    EXPECT_GT(part.cx, 0);
    EXPECT_GT(whole.cx, part.cx);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(whole.cy, 18);
    // Both failing calls are handed `whole`, and its width is used again at the end, so the test
    // also relies on a failed call leaving it unchanged.
    EXPECT_FALSE(GetTextExtentPoint32W(dc, L"W", -1, &whole));
    EXPECT_FALSE(GetTextExtentPoint32W(nullptr, L"W", 1, &whole));
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(window, dc);

    // Width 0 repeats the font measured above; the default of 8 in draw() would lay the line out
    // with other advances.
    const RECT left = draw(L"WWii", {0, 0, 200, 30}, DT_SINGLELINE, 18, 0);
    const RECT right = draw(L"WWii", {0, 0, 200, 30}, DT_SINGLELINE | DT_RIGHT, 18, 0);
    // Both lines begin with the same glyph, so its side bearing cancels out and the difference is
    // purely the layout's: a measure of 50 would put the right-aligned ink 150 further right.
    EXPECT_EQ(right.left - left.left, 200 - whole.cx);
}

}  // namespace
