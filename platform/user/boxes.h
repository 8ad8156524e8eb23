// Internal parts shared by message boxes and dialogs (msgbox.cpp, dialog.cpp).
#pragma once

#include "platform/device/device.h"

namespace platform {

inline constexpr int kCaptionHeight = 24;
// The icon of a message box's kind: a square at the left of its text.
inline constexpr int kBoxIconSize = 16;
inline constexpr UINT kBoxIconMask = 0x00F0;

// Tells the program's box hook that a box has opened and been painted.
BoxReply announceBox(const BoxOpened& box);
// The message boxes (msgbox.cpp) and dialogs (dialog.cpp) open now, as their hook heard of
// them; a dialog's text is its static texts, a line each.
std::vector<BoxOpened> openMessageBoxes();
std::vector<BoxOpened> openDialogs();
// Whether a message box of this type shows an icon (error, warning, information), and the
// icon drawn with its top left at (left, top).
bool boxHasIcon(UINT type);
void drawBoxIcon(HDC dc, UINT type, int left, int top);
// Draws the plain OK button; `pressed` while the pen is down on it.
void drawOkButton(HDC dc, const RECT& rect, bool pressed);
// Draws a caption strip with its title (and the OK button when okButton is not empty).
void drawCaption(HDC dc, const RECT& strip, const std::wstring& title, const RECT& okButton,
                 bool okPressed);

}  // namespace platform
