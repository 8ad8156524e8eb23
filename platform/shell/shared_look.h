// The look the stand-in's own controls share: menus, boxes, bars and the taskbar.
#pragma once

#include <string_view>

#include "platform/winapi.h"

namespace platform {

inline constexpr COLORREF kFrameColour = RGB(32, 32, 32);
inline constexpr COLORREF kDesktopColour = RGB(112, 112, 112);
inline constexpr COLORREF kHighlightColour = RGB(0, 84, 166);
inline constexpr COLORREF kBarColour = RGB(224, 224, 224);
inline constexpr COLORREF kTaskbarColour = RGB(36, 36, 40);
// The layer's own font for menus, boxes and bars (a cell height and a weight).
HFONT systemUiFont(bool bold);
void drawFrame(HDC dc, const RECT& rect, COLORREF colour);
void fillSolid(HDC dc, const RECT& rect, COLORREF colour);
int textWidth(HDC dc, std::wstring_view text);
int fontCellHeight(HDC dc);

}  // namespace platform
