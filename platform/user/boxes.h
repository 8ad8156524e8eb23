// Internal parts shared by message boxes and dialogs (msgbox.cpp, dialog.cpp).
#pragma once

#include "platform/device/device.h"

namespace platform {

inline constexpr int kCaptionHeight = 24;

// Tells the program's box hook that a box has opened and been painted.
BoxReply announceBox(const BoxOpened& box);
// The message boxes (msgbox.cpp) and dialogs (dialog.cpp) open now, as their hook heard of
// them; a dialog's text is its static texts, a line each.
std::vector<BoxOpened> openMessageBoxes();
std::vector<BoxOpened> openDialogs();
// Draws the plain OK button; `pressed` while the pen is down on it.
void drawOkButton(HDC dc, const RECT& rect, bool pressed);
// Draws a caption strip with its title (and the OK button when okButton is not empty).
void drawCaption(HDC dc, const RECT& strip, const std::wstring& title, const RECT& okButton,
                 bool okPressed);

}  // namespace platform
