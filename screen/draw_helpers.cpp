// Text widths, solid fills and pen lines.
#include "screen/draw_helpers.h"

#include "platform/device_state.h"

namespace quillo {

// The device's services offer no text measure yet (the handheld's GetTextExtentPoint32W);
// until they do, this is the layer's own, the one DrawTextW lays a line out with.
int textWidthOn(HDC dc, std::wstring_view text) {
    return platform::textWidth(dc, text);
}

void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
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
