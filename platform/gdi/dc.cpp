// Drawing contexts: GetDC / ReleaseDC, the contexts BeginPaint opens, their clip rectangle
// (the client area, narrowed to the update region in a paint) and their text state.
#include "platform/device/device_record.h"
#include "platform/gdi/gdi_state.h"

namespace platform {

DeviceContext* findDc(HDC handle) {
    return device().gdi.contexts.find(handleValue(handle));
}

Window* dcWindow(const DeviceContext& dc) {
    return findWindow(dc.window);
}

// Keeps the count of contexts that hold an object. openDc adds one for each of the three objects
// it selects and closeDc takes one off, so the two must stay balanced. A handle that names no
// object is ignored.
static void addSelection(HGDIOBJ handle, int delta) {
    if (GdiObject* object = findGdiObject(handle)) object->selections += delta;
}

HDC openDc(HWND handle, const RECT& clipInClient) {
    Window* window = findWindow(handle);
    if (!window) return nullptr;
    // Must come before the GetStockObject calls below, which supply the new context's brush, pen
    // and font.
    createStockObjects();
    DeviceContext dc;
    dc.handle = toHandle<HDC>(newHandleValue());
    dc.window = handle;
    dc.origin = POINT{window->clientArea.left, window->clientArea.top};
    RECT client{0, 0, window->clientArea.right - window->clientArea.left,
                window->clientArea.bottom - window->clientArea.top};
    // The clip is cut to the client area in client coordinates, then moved to surface coordinates.
    // With a client area of {3, 20, 103, 120}, a clip of {-5, -5, 50, 200} becomes {0, 0, 50, 100}
    // and then {3, 20, 53, 120}.
    dc.clip = offsetRect(intersect(clipInClient, client), dc.origin.x, dc.origin.y);
    dc.brush = GetStockObject(WHITE_BRUSH);
    dc.pen = GetStockObject(BLACK_PEN);
    dc.font = GetStockObject(SYSTEM_FONT);
    addSelection(dc.brush, 1);
    addSelection(dc.pen, 1);
    addSelection(dc.font, 1);
    HDC result = dc.handle;
    device().gdi.contexts.insert(handleValue(result), dc);
    return result;
}

void closeDc(HDC handle) {
    DeviceContext* dc = findDc(handle);
    if (!dc) return;
    // The counts are dropped before the erase, because `dc` points at the stored context.
    addSelection(dc->brush, -1);
    addSelection(dc->pen, -1);
    addSelection(dc->font, -1);
    device().gdi.contexts.erase(handleValue(handle));
}

}  // namespace platform

using namespace platform;

HDC GetDC(HWND window) {
    // The rectangle is merely larger than a client area is expected to be; openDc cuts it down to
    // the real one.
    return openDc(window, RECT{0, 0, 1 << 20, 1 << 20});
}

int ReleaseDC(HWND, HDC dc) {
    if (!findDc(dc)) return 0;
    closeDc(dc);
    return 1;
}

int SetBkMode(HDC handle, int mode) {
    DeviceContext* dc = findDc(handle);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
    DeviceContext* dc = findDc(handle);
    if (!dc) return 0xFFFFFFFF;
    COLORREF previous = dc->textColour;
    // Dropping the top byte keeps a stored colour distinct from the failure value 0xFFFFFFFF:
    // 0xFF112233 is kept as 0x112233.
    dc->textColour = colour & 0xFFFFFF;
    return previous;
}

COLORREF SetBkColor(HDC handle, COLORREF colour) {
    DeviceContext* dc = findDc(handle);
    if (!dc) return 0xFFFFFFFF;
    COLORREF previous = dc->bkColour;
    dc->bkColour = colour & 0xFFFFFF;
    return previous;
}

// A context's coordinates are its device's pixels (the one mapping, MM_TEXT): the points stay
// as they are.
BOOL LPtoDP(HDC handle, LPPOINT points, int count) {
    return findDc(handle) != nullptr && (points != nullptr || count == 0) ? TRUE : FALSE;
}
