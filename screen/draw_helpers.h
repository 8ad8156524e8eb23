// Small drawing steps shared by the full paint and the keypad: text widths, solid fills and
// 1-pixel lines.
#pragma once

#include <string_view>

#include "platform/winapi.h"

namespace quillo {

// The width in pixels of text drawn on one line in the font selected into dc.
int textWidthOn(HDC dc, std::wstring_view text);

// A point of the window's client area as a point of the screen, through the window's own
// mapping (where the screen is drawn at a scale, its pixels are not the window's).
POINT screenPointOf(HWND window, POINT point);

// Fills rect with a brush of the colour; the brush lives for this step only.
void fillSolid(HDC dc, const RECT& rect, COLORREF colour);

// Draws lines one pixel high or wide in one colour, as fills of their rectangles: a fill maps
// like every other fill where the screen is drawn at a scale (desktop Windows), while a pen's
// line is centred on its path there, half a pixel off. The brush is deleted when the scope
// ends.
class PenScope {
  public:
    PenScope(HDC dc, COLORREF colour);
    ~PenScope();
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;
    void line(const RECT& rect) const;

  private:
    HDC dc_;
    HBRUSH brush_;
};

}  // namespace quillo
