// Drawing: brushes and pens on a window's client area, text extents, and DrawTextW's "&".
#include "tests/conformance/conformance.h"

#include <string>

namespace conformance {
namespace {

// Draws on small popup windows through GetDC and, in the drawing tests, reads pixels back with
// clientPixel to compare them with exact colours. The rectangle tests sample pixels just inside
// and just outside the edges, while the text tests compare measured extents or counts of inked
// columns. Checks for white rest on the window's background being painted before anything is drawn
// over it.
constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 220);
constexpr COLORREF kWhite = RGB(255, 255, 255);

using Gdi = HostTest;

// UpdateWindow has the pending WM_PAINT handled at once; left in the queue, it could later erase
// what a test has drawn.
HWND paintedWindow() {
    HWND window = makeWindow(WS_POPUP | WS_VISIBLE, 120, 80);
    UpdateWindow(window);
    return window;
}

TEST_F(Gdi, FillRectCoversItsRectangleButNotItsRightAndBottomEdges) {
    HWND window = paintedWindow();
    HDC dc = GetDC(window);
    HBRUSH red = CreateSolidBrush(kRed);
    // Covers x 10 to 29 and y 10 to 19, so (29, 19) is the last red pixel and (30, 10) and (10,
    // 20) are the first ones outside.
    RECT area{10, 10, 30, 20};
    EXPECT_NE(FillRect(dc, &area, red), 0);
    DeleteObject(red);
    ReleaseDC(window, dc);
    EXPECT_EQ(clientPixel(window, 10, 10), kRed);
    EXPECT_EQ(clientPixel(window, 29, 19), kRed);
    EXPECT_EQ(clientPixel(window, 30, 10), kWhite);
    EXPECT_EQ(clientPixel(window, 10, 20), kWhite);
}

TEST_F(Gdi, RectangleDrawsItsOutlineWithThePenAndFillsWithTheBrush) {
    HWND window = paintedWindow();
    HDC dc = GetDC(window);
    HPEN blue = CreatePen(PS_SOLID, 1, kBlue);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ oldPen = SelectObject(dc, blue);
    HGDIOBJ oldBrush = SelectObject(dc, red);
    EXPECT_TRUE(Rectangle(dc, 40, 10, 60, 30));
    // The old pen and brush go back first, because an object must not be deleted while it is
    // selected into a device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(blue);
    DeleteObject(red);
    ReleaseDC(window, dc);
    EXPECT_EQ(clientPixel(window, 40, 10), kBlue);
    EXPECT_EQ(clientPixel(window, 59, 29), kBlue);
    EXPECT_EQ(clientPixel(window, 50, 20), kRed);
    EXPECT_EQ(clientPixel(window, 60, 20), kWhite);
}

SIZE extentOf(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

TEST_F(Gdi, TextExtentsAddUpAndShareOneHeight) {
    HWND window = paintedWindow();
    HDC dc = GetDC(window);
    LOGFONTW font{};
    // A negative height asks for a character height of 12 units; a positive one would mean the
    // cell height.
    font.lfHeight = -12;
    std::wcscpy(font.lfFaceName, L"Tahoma");
    HFONT face = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, face);
    EXPECT_EQ(extentOf(dc, L"").cx, 0);
    const SIZE one = extentOf(dc, L"7");
    const SIZE many = extentOf(dc, L"777");
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(many.cx, 3 * one.cx);
    // A descender and an accented capital must not change cy, which comes from the font and not
    // from the letters' ink.
    EXPECT_EQ(extentOf(dc, L"g\u00C9").cy, one.cy);
    SelectObject(dc, old);
    DeleteObject(face);
    ReleaseDC(window, dc);
}

// The columns of the client area's first `height` rows that hold a pixel other than white.
int inkColumns(HWND window, int width, int height) {
    int columns = 0;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (clientPixel(window, x, y) != kWhite) {
                ++columns;
                // One inked pixel is enough, so a column counts once and the result stays between
                // 0 and width.
                break;
            }
    return columns;
}

int drawnInk(const wchar_t* text, UINT format) {
    HWND window = makeWindow(WS_POPUP | WS_VISIBLE, 120, 30);
    UpdateWindow(window);
    HDC dc = GetDC(window);
    RECT area{0, 0, 120, 30};
    // An opaque background would fill the cells behind the letters, and that fill could count as
    // ink.
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &area, format | DT_SINGLELINE | DT_LEFT | DT_TOP);
    ReleaseDC(window, dc);
    const int ink = inkColumns(window, 120, 30);
    DestroyWindow(window);
    return ink;
}

TEST_F(Gdi, DrawTextTakesAmpersandAsAPrefixUnlessTold) {
    // Without DT_NOPREFIX "&&" stands for one "&" (a lone "&" marks an access key).
    EXPECT_GT(drawnInk(L"&&", DT_NOPREFIX), drawnInk(L"&", DT_NOPREFIX));
    EXPECT_EQ(drawnInk(L"&&", 0), drawnInk(L"&", DT_NOPREFIX));
    EXPECT_EQ(drawnInk(L"a&&b", 0), drawnInk(L"a&b", DT_NOPREFIX));
}

}  // namespace
}  // namespace conformance
