// Filled shapes with the platform's pixel rules: right and bottom edges are exclusive;
// Rectangle draws its pen outline inside the rectangle and fills the inside with the brush.
#include "platform/gdi_state.h"

using namespace platform;

static void fillInDc(DeviceContext& dc, Surface& surface, RECT rect, COLORREF colour) {
    fillSurfaceRect(surface, offsetRect(rect, dc.origin.x, dc.origin.y), dc.clip, colour);
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    DeviceContext* dc = findDc(handle);
    const GdiObject* brush = findGdiObject(brushHandle);
    if (!dc || !rect || !brush || brush->kind != GdiKind::brush) return 0;
    Surface* surface = dcSurface(*dc);
    if (!surface) return 0;
    if (!brush->hollow) fillInDc(*dc, *surface, *rect, brush->colour);
    return 1;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDc(handle);
    if (!dc) return FALSE;
    Surface* surface = dcSurface(*dc);
    const GdiObject* pen = findGdiObject(dc->pen);
    const GdiObject* brush = findGdiObject(dc->brush);
    if (!surface || !pen || !brush) return FALSE;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (pen->hollow) {
        // Without an outline the filled area ends one pixel short on the right and bottom.
        if (!brush->hollow)
            fillInDc(*dc, *surface, RECT{left, top, right - 1, bottom - 1}, brush->colour);
        return TRUE;
    }
    int w = pen->penWidth;
    RECT inner{left + w, top + w, right - w, bottom - w};
    if (!brush->hollow && !rectEmpty(inner)) fillInDc(*dc, *surface, inner, brush->colour);
    fillInDc(*dc, *surface, RECT{left, top, right, std::min(top + w, bottom)}, pen->colour);
    fillInDc(*dc, *surface, RECT{left, std::max(bottom - w, top), right, bottom}, pen->colour);
    fillInDc(*dc, *surface, RECT{left, top, std::min(left + w, right), bottom}, pen->colour);
    fillInDc(*dc, *surface, RECT{std::max(right - w, left), top, right, bottom}, pen->colour);
    return TRUE;
}
