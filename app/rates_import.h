// "Import rates file" in the window, where the host has a file picker that answers later (a
// web page's): the chosen file is read, checked and written as the rates file as a downloaded
// document is, and the screen shows the new rates. Elsewhere the command is not offered.
#pragma once

#include "platform/winapi.h"

namespace quillo {

// Sent to the main window with the chosen file (a PICKEDFILEW in lParam).
inline constexpr UINT WM_RATES_PICKED = WM_APP + 2;

// Adds "Import rates file" to the menu, before Download rates, where the host can pick a file.
void offerRatesImport(HWND window);
// Opens the host's picker; a cancelled picker does nothing.
void startRatesImport(HWND window);
// WM_RATES_PICKED: on success the file is loaded and a box " Currency rates refresh" says
// what was imported; otherwise a box says why the file was refused, and the rates stay.
void onRatesPicked(HWND window, const PICKEDFILEW& file);

}  // namespace quillo
