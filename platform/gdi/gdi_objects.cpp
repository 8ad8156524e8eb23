// Drawing objects: stock objects, solid brushes, pens, selection into a context (which returns
// the object replaced) and deletion (refused while an object is selected somewhere).
#include "platform/device/device_record.h"
#include "platform/device/not_implemented.h"
#include "platform/gdi/gdi_state.h"

namespace platform {

// Keeps brushes, pens and fonts as records in the device's handle table and gives callers handles
// to them. Creation fills a record and stores a copy under a new handle; selection puts the handle
// in the context's slot for its kind and keeps a count in the record, which deletion checks. Stock
// objects are the same records with a mark, made together once.
GdiObject* findGdiObject(HGDIOBJ handle) {
    return device().gdi.objects.find(handleValue(handle));
}

HGDIOBJ makeGdiObject(const GdiObject& object) {
    HGDIOBJ handle = toHandle<HGDIOBJ>(newHandleValue());
    device().gdi.objects.insert(handleValue(handle), object);
    return handle;
}

static HGDIOBJ makeStock(GdiKind kind, COLORREF colour, bool hollow) {
    GdiObject object;
    object.kind = kind;
    object.colour = colour;
    object.hollow = hollow;
    object.stock = true;
    return makeGdiObject(object);
}

void createStockObjects() {
    HGDIOBJ* stock = device().gdi.stock;
    // The white brush is the first one made, so its slot tells whether the set was already begun.
    if (stock[WHITE_BRUSH]) return;
    stock[WHITE_BRUSH] = makeStock(GdiKind::brush, RGB(255, 255, 255), false);
    stock[LTGRAY_BRUSH] = makeStock(GdiKind::brush, RGB(192, 192, 192), false);
    stock[GRAY_BRUSH] = makeStock(GdiKind::brush, RGB(128, 128, 128), false);
    stock[DKGRAY_BRUSH] = makeStock(GdiKind::brush, RGB(64, 64, 64), false);
    stock[BLACK_BRUSH] = makeStock(GdiKind::brush, RGB(0, 0, 0), false);
    stock[NULL_BRUSH] = makeStock(GdiKind::brush, 0, true);
    stock[WHITE_PEN] = makeStock(GdiKind::pen, RGB(255, 255, 255), false);
    stock[BLACK_PEN] = makeStock(GdiKind::pen, RGB(0, 0, 0), false);
    stock[NULL_PEN] = makeStock(GdiKind::pen, 0, true);
    // No face is set, so text drawn with this font uses defaultFontFace (dcFace in text.cpp).
    GdiObject font;
    font.kind = GdiKind::font;
    font.stock = true;
    font.logFont.lfHeight = 16;
    font.logFont.lfWeight = FW_NORMAL;
    stock[SYSTEM_FONT] = makeGdiObject(font);
}

}  // namespace platform

using namespace platform;

HGDIOBJ GetStockObject(int object) {
    createStockObjects();
    if (object < 0 || object > SYSTEM_FONT) return nullptr;
    return device().gdi.stock[object];
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    GdiObject brush;
    brush.kind = GdiKind::brush;
    // Only the three colour bytes are kept: 0x02112233 becomes 0x112233.
    brush.colour = colour & 0xFFFFFF;
    return static_cast<HBRUSH>(makeGdiObject(brush));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    GdiObject pen;
    pen.kind = GdiKind::pen;
    pen.colour = colour & 0xFFFFFF;
    if (style != PS_SOLID && style != PS_NULL)
        noteUnimplementedValue("CreatePen", "style", style, "PS_SOLID");
    pen.hollow = style == PS_NULL;
    // A width of 0 or less counts as 1, so Rectangle still draws an outline one pixel thick.
    pen.penWidth = width < 1 ? 1 : width;
    return static_cast<HPEN>(makeGdiObject(pen));
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
    DeviceContext* dc = findDc(handle);
    GdiObject* object = findGdiObject(objectHandle);
    if (!dc || !object) return nullptr;
    HGDIOBJ* slot = object->kind == GdiKind::brush ? &dc->brush
                    : object->kind == GdiKind::pen ? &dc->pen
                                                   : &dc->font;
    HGDIOBJ previous = *slot;
    // The slot may hold no live object, so only a found one is counted down. Selecting the object
    // already there takes its count from 1 to 0 and back to 1.
    if (GdiObject* old = findGdiObject(previous)) --old->selections;
    ++object->selections;
    *slot = objectHandle;
    return previous;
}

BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = findGdiObject(handle);
    // The count is tested before the stock mark: a selected stock object gives FALSE, an
    // unselected one TRUE with nothing erased.
    if (!object || object->selections > 0) return FALSE;
    if (object->stock) return TRUE;  // stock objects stay
    device().gdi.objects.erase(handleValue(handle));
    return TRUE;
}
