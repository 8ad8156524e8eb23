// Painting: the update region of each window, BeginPaint (erase with the class brush, clip to
// the update region) and EndPaint, InvalidateRect and ValidateRect. The update region is kept
// as the rectangle bounding everything invalidated since the last paint.
#include "platform/gdi/gdi_state.h"

using namespace platform;

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    Window* window = findWindow(handle);
    if (!window || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    RECT update = window->update;
    bool erase = window->updateErase;
    window->update = RECT{};
    window->updateErase = false;
    HDC dc = openDc(handle, update);
    if (!dc) return nullptr;
    if (erase && !rectEmpty(update)) {
        const GdiObject* brush = findGdiObject(window->background);
        if (brush && brush->kind == GdiKind::brush && !brush->hollow)
            FillRect(dc, &update, window->background);
    }
    paint->hdc = dc;
    paint->fErase = FALSE;
    paint->rcPaint = update;
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint || !findDc(paint->hdc)) return FALSE;
    closeDc(paint->hdc);
    return TRUE;
}

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    Window* window = findWindow(handle);
    if (!window) return FALSE;
    invalidateWindow(*window, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
    Window* window = findWindow(handle);
    if (!window) return FALSE;
    // A partial validation keeps the bounding rectangle: it can only be cleared as a whole.
    if (!rect || (rect->left <= window->update.left && rect->top <= window->update.top &&
                  rect->right >= window->update.right && rect->bottom >= window->update.bottom))
        window->update = RECT{};
    return TRUE;
}
