// The input panel: its state (up or down), SHSipInfo / SipGetInfo / SipSetInfo, the panel
// window drawn as a plain keyboard (its keys are a picture: taps on it type nothing), and the
// WM_SETTINGCHANGE sent when it goes up or down.
#include <cwchar>

#include "platform/device/device_record.h"

namespace platform {

namespace {

// The loops below rely on this shape: four rows, the first and longest with ten keys. Key width
// comes from that row, and shorter rows are centred under it.
const wchar_t* const kKeyRows[] = {L"1234567890", L"qwertyuiop", L"asdfghjkl", L"zxcvbnm"};

LRESULT inputPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    fillSolid(dc, client, RGB(200, 200, 204));
    fillSolid(dc, RECT{0, 0, client.right, 1}, kFrameColour);
    SelectObject(dc, systemUiFont(false));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // Whole pixels, with two taken off the height for the top line and its gap. A client of 240 by
    // 80 gives keys of 24 by 19, and the nine-key row starts at (240 - 216) / 2 = 12.
    int keyWidth = client.right / 10;
    int keyHeight = (client.bottom - 2) / 4;
    for (int row = 0; row < 4; ++row) {
        const wchar_t* keys = kKeyRows[row];
        int count = static_cast<int>(std::wcslen(keys));
        int left = (client.right - count * keyWidth) / 2;
        for (int k = 0; k < count; ++k) {
            // Each key gives up a pixel on every side, so with a width of 24 the first two cover 1
            // to 23 and 25 to 47.
            RECT key{left + k * keyWidth + 1, 2 + row * keyHeight + 1,
                     left + (k + 1) * keyWidth - 1, 2 + (row + 1) * keyHeight - 1};
            fillSolid(dc, key, RGB(250, 250, 250));
            drawFrame(dc, key, RGB(120, 120, 124));
            wchar_t label[2] = {keys[k], 0};
            DrawTextW(dc, label, 1, &key, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    EndPaint(window, &paint);
    return 0;
}

// Sets all fields but cbSize, which the caller has already checked.
void fillInfo(SIPINFO& info) {
    info.fdwFlags = device().inputPanel.up ? SIPF_ON : SIPF_OFF;
    info.rcVisibleDesktop = visibleDesktop();
    info.rcSipRect = inputPanelRect();
    info.dwImDataSize = 0;
    info.pvImData = nullptr;
}

// The panel's window, made when the panel first goes up: a panel that stays down (most runs)
// holds no surfaces.
void makePanelWindow() {
    device().inputPanel.window = createSystemWindow(WindowKind::inputPanel, inputPanelRect(),
                                                    WS_VISIBLE, inputPanelProc, nullptr, L"")
                                     ->handle;
}

// A call that changes nothing returns at once and sends no message. The state changes before the
// messages go out, so a handler that calls SipGetInfo sees the new one.
void setPanelUp(bool up) {
    if (device().inputPanel.up == up) return;
    device().inputPanel.up = up;
    if (Window* window = findWindow(device().inputPanel.window))
        ShowWindow(window->handle, up ? SW_SHOW : SW_HIDE);
    else if (up)
        makePanelWindow();
    // Handles are gathered first because a WM_SETTINGCHANGE handler may create, destroy or raise
    // windows, which would upset a walk over the live z-order.
    std::vector<HWND> windows;
    for (HWND handle : device().windowManager.zOrder) {
        const Window* window = findWindow(handle);
        if (window && window->kind == WindowKind::application) windows.push_back(handle);
    }
    for (HWND handle : windows)
        SendMessageW(handle, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
}

}  // namespace

bool inputPanelUp() {
    return device().inputPanel.up;
}

// Covers a device that starts with its panel up: setPanelUp would see no change there and make no
// window.
void createInputPanel() {
    if (device().inputPanel.up) makePanelWindow();
}

}  // namespace platform

using namespace platform;

BOOL SipGetInfo(SIPINFO* info) {
    if (!info || info->cbSize != sizeof(SIPINFO)) return FALSE;
    fillInfo(*info);
    return TRUE;
}

BOOL SipSetInfo(SIPINFO* info) {
    if (!info || info->cbSize != sizeof(SIPINFO)) return FALSE;
    // Only the SIPF_ON bit counts; the rectangles passed in are ignored.
    setPanelUp((info->fdwFlags & SIPF_ON) != 0);
    return TRUE;
}

BOOL SHSipInfo(UINT action, UINT, PVOID info, UINT) {
    auto* sip = static_cast<SIPINFO*>(info);
    if (action == SPI_GETSIPINFO) return SipGetInfo(sip);
    if (action == SPI_SETSIPINFO) return SipSetInfo(sip);
    return FALSE;
}
