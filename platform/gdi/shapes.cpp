// Filled shapes with the platform's pixel rules: right and bottom edges are exclusive;
// Rectangle draws its pen outline inside the rectangle and fills the inside with the brush.
#include "platform/device/output_scale.h"
#include "platform/gdi/gdi_state.h"

using namespace platform;

// Both of the window's surfaces: device pixels and the output scale.
static void fillInDc(DeviceContext& dc, Window& window, RECT rect, COLORREF colour) {
    fillWindowRect(window, offsetRect(rect, dc.origin.x, dc.origin.y), dc.clip, colour);
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    DeviceContext* dc = findDc(handle);
    const GdiObject* brush = findGdiObject(brushHandle);
    if (!dc || !rect || !brush || brush->kind != GdiKind::brush) return 0;
    Window* window = dcWindow(*dc);
    if (!window) return 0;
    if (!brush->hollow) fillInDc(*dc, *window, *rect, brush->colour);
    return 1;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDc(handle);
    if (!dc) return FALSE;
    Window* window = dcWindow(*dc);
    const GdiObject* pen = findGdiObject(dc->pen);
    const GdiObject* brush = findGdiObject(dc->brush);
    if (!window || !pen || !brush) return FALSE;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (pen->hollow) {
        // Without an outline the filled area ends one pixel short on the right and bottom.
        if (!brush->hollow)
            fillInDc(*dc, *window, RECT{left, top, right - 1, bottom - 1}, brush->colour);
        return TRUE;
    }
    int w = pen->penWidth;
    RECT inner{left + w, top + w, right - w, bottom - w};
    if (!brush->hollow && !rectEmpty(inner)) fillInDc(*dc, *window, inner, brush->colour);
    fillInDc(*dc, *window, RECT{left, top, right, std::min(top + w, bottom)}, pen->colour);
    fillInDc(*dc, *window, RECT{left, std::max(bottom - w, top), right, bottom}, pen->colour);
    fillInDc(*dc, *window, RECT{left, top, std::min(left + w, right), bottom}, pen->colour);
    fillInDc(*dc, *window, RECT{std::max(right - w, left), top, right, bottom}, pen->colour);
    return TRUE;
}
