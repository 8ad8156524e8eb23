// Text widths, solid fills and 1-pixel lines.
#include "screen/draw_helpers.h"

namespace quillo {

// Thin wrappers over GDI in which a device context or brush taken for one step is given back
// within it, while PenScope holds one brush across several lines.
int textWidthOn(HDC dc, std::wstring_view text) {
    SIZE size{};
    if (!GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size)) return 0;
    return size.cx;
}

POINT screenPointOf(HWND window, POINT point) {
    HDC dc = GetDC(window);
    // ClientToScreen expects client pixels, so the window's mapping has to be applied first.
    LPtoDP(dc, &point, 1);
    ReleaseDC(window, dc);
    ClientToScreen(window, &point);
    return point;
}

void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

PenScope::PenScope(HDC dc, COLORREF colour) : dc_(dc), brush_(CreateSolidBrush(colour)) {}

PenScope::~PenScope() {
    DeleteObject(brush_);
}

void PenScope::line(const RECT& rect) const {
    FillRect(dc_, &rect, brush_);
}

}  // namespace quillo
