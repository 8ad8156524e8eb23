// Solid blocks and pen lines.
#include "screen/draw_helpers.h"

namespace quillo {

void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void drawBlock(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

PenScope::PenScope(HDC dc, COLORREF colour)
    : dc_(dc), pen_(CreatePen(PS_SOLID, 1, colour)), previous_(SelectObject(dc, pen_)) {}

PenScope::~PenScope() {
    SelectObject(dc_, previous_);
    DeleteObject(pen_);
}

void PenScope::line(const RECT& rect) const {
    Rectangle(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

}  // namespace quillo
