// Text widths, solid fills and pen lines.
#include "screen/draw_helpers.h"

namespace quillo {

int textWidthOn(HDC dc, std::wstring_view text) {
    SIZE size{};
    // A failed measurement counts as width 0.
    if (!GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size)) return 0;
    return size.cx;
}

void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The pen must be created before it is selected, so pen_ has to stay declared ahead of previous_.
PenScope::PenScope(HDC dc, COLORREF colour)
    : dc_(dc), pen_(CreatePen(PS_SOLID, 1, colour)), previous_(SelectObject(dc, pen_)) {}

PenScope::~PenScope() {
    // Deselect first: GDI objects must not be deleted while selected into a context.
    SelectObject(dc_, previous_);
    DeleteObject(pen_);
}

void PenScope::line(const RECT& rect) const {
    Rectangle(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

}  // namespace quillo
