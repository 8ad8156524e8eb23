// Internal records of drawing contexts and drawing objects (brushes, pens, fonts), shared by
// dc.cpp, gdi_objects.cpp, shapes.cpp, font.cpp and text.cpp.
#pragma once

#include "platform/device/screen_state.h"
#include "platform/gdi/handle_table.h"
#include "platform/user/window_manager.h"

namespace platform {

struct FontFace;  // font.cpp

enum class GdiKind { brush, pen, font };

struct GdiObject {
    GdiKind kind = GdiKind::brush;
    COLORREF colour = 0;
    bool hollow = false;  // NULL_BRUSH, NULL_PEN
    int penWidth = 1;
    LOGFONTW logFont{};
    FontFace* face = nullptr;
    bool stock = false;
    int selections = 0;  // drawing contexts that have it selected
};

struct DeviceContext {
    HDC handle = nullptr;
    HWND window = nullptr;
    RECT clip{};     // within the window's surface
    POINT origin{};  // the client area's top left within the surface
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
};

struct GdiState {
    HandleTable<GdiObject> objects;
    HandleTable<DeviceContext> contexts;
    HGDIOBJ stock[SYSTEM_FONT + 1] = {};
};

GdiObject* findGdiObject(HGDIOBJ handle);
DeviceContext* findDc(HDC handle);
// The window a context draws on, or null when it is gone.
Window* dcWindow(const DeviceContext& dc);
HDC openDc(HWND window, const RECT& clipInClient);
void closeDc(HDC dc);
HGDIOBJ makeGdiObject(const GdiObject& object);
void createStockObjects();
LOGFONTW defaultLogFont();
FontFace* defaultFontFace();
// The face of `logFont` with its height and width at the output scale.
FontFace* scaledFontFace(const LOGFONTW& logFont);

}  // namespace platform
