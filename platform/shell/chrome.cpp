// Drawing helpers for the layer's own windows (taskbar, menu bar, menus, boxes): solid fills
// and 1-pixel frames with brushes made and deleted on the spot.
#include "platform/shell/shared_look.h"

namespace platform {

void fillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void drawFrame(HDC dc, const RECT& r, COLORREF colour) {
    fillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, colour);
    fillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    fillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colour);
    fillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colour);
}

}  // namespace platform
