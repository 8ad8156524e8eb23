// Dialogs: DialogBoxIndirectParamW builds a modal dialog from an in-memory template (caption,
// font, static text and icon controls placed in dialog units), sends WM_INITDIALOG and runs a
// nested loop until EndDialog. SHInitDialog makes it full screen, puts the OK button in its
// caption and lowers the input panel. A tap on the caption's OK (or Enter) sends WM_COMMAND
// IDOK to the dialog procedure, Escape IDCANCEL. The caption strip lies inside the client area.
#include <algorithm>
#include <map>
#include <string_view>

#include "platform/device/device_record.h"
#include "platform/device/not_implemented.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_state.h"
#include "platform/shell/icon.h"
#include "platform/user/boxes.h"
#include "platform/user/dialog_template.h"
#include "platform/user/resources.h"

namespace platform {

// Lives on the stack of DialogBoxIndirectParamW for the whole modal run. The device's table holds
// a plain pointer to it, so the entry must go before that function returns.
struct OpenDialog {
    HWND window = nullptr;
    DLGPROC proc = nullptr;
    DialogDescription description;
    HFONT font = nullptr;
    // These base units stay in force when chooseFont finds no font face to measure.
    int baseX = 6;
    int baseY = 13;
    bool okInCaption = false;
    bool okPressed = false;
    bool open = true;
    // What the caller gets if the dialog ends without EndDialog.
    INT_PTR result = IDCANCEL;
};

namespace {

// Null for a window that is not yet, or no longer, in the table.
OpenDialog* findDialog(HWND window) {
    auto found = device().dialogs.dialogs.find(handleValue(window));
    return found == device().dialogs.dialogs.end() ? nullptr : found->second;
}

// Without an OK button the rectangle is empty, which drawCaption takes as no button. A client 240
// wide puts it at 196 to 236 across and 3 to 20 down.
RECT okButtonRect(const OpenDialog& dialog) {
    if (!dialog.okInCaption) return RECT{};
    RECT client{};
    GetClientRect(dialog.window, &client);
    return RECT{client.right - 44, 3, client.right - 4, kCaptionHeight - 4};
}

// Turns dialog units into client pixels below the caption strip, cutting fractions. With base
// units 6 and 13, x = 7 gives 42 / 4 = 10, and y = 8 gives 13 + 24 = 37.
RECT controlRect(const OpenDialog& dialog, const DialogControl& control) {
    int left = control.x * dialog.baseX / 4, top = control.y * dialog.baseY / 8;
    return RECT{left, kCaptionHeight + top, left + control.cx * dialog.baseX / 4,
                kCaptionHeight + top + control.cy * dialog.baseY / 8};
}

// The union of the text controls' places, client coordinates; empty when there is none.
RECT textControlsArea(const OpenDialog& dialog) {
    RECT area{};
    for (const DialogControl& control : dialog.description.controls) {
        if (control.classAtom != kStaticClassAtom || control.text.empty()) continue;
        const RECT r = controlRect(dialog, control);
        // The first rectangle replaces the empty area; a union with it would stretch the result to
        // the client's origin.
        area = rectEmpty(area)
                   ? r
                   : RECT{std::min(area.left, r.left), std::min(area.top, r.top),
                          std::max(area.right, r.right), std::max(area.bottom, r.bottom)};
    }
    return area;
}

void paintDialog(HWND window, OpenDialog& dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    fillSolid(dc, client, RGB(255, 255, 255));
    drawCaption(dc, RECT{0, 0, client.right, kCaptionHeight}, dialog.description.caption,
                okButtonRect(dialog), dialog.okPressed);
    SelectObject(dc, dialog.font ? static_cast<HGDIOBJ>(dialog.font) : systemUiFont(false));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (const DialogControl& control : dialog.description.controls) {
        if (control.classAtom != kStaticClassAtom || !(control.style & WS_VISIBLE)) continue;
        RECT r = controlRect(dialog, control);
        // The low four bits hold one static type as a number, so they are compared whole: SS_ICON
        // (3) has the bits of both SS_CENTER (1) and SS_RIGHT (2).
        if ((control.style & 0xF) == SS_ICON) {
            if (const std::vector<IconImage>* images = iconImages(control.resourceId))
                drawIcon(dc, *images, r);
            continue;
        }
        UINT align = (control.style & 0xF) == SS_CENTER  ? DT_CENTER
                     : (control.style & 0xF) == SS_RIGHT ? DT_RIGHT
                                                         : DT_LEFT;
        DrawTextW(dc, control.text.c_str(), -1, &r, align | DT_WORDBREAK);
    }
    EndPaint(window, &paint);
}

void sendCommand(HWND window, int id) {
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

LRESULT defaultDialogHandling(OpenDialog& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = dialog.window;
    // The casts keep the sign: a point one pixel left of the client area arrives as 0xFFFF and
    // must become -1, not 65535.
    int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    RECT ok = okButtonRect(dialog);
    switch (message) {
        case WM_PAINT:
            paintDialog(window, dialog);
            return 0;
        case WM_LBUTTONDOWN:
            dialog.okPressed = contains(ok, x, y);
            InvalidateRect(window, &ok, TRUE);
            return 0;
        case WM_LBUTTONUP: {
            // A tap counts only when the pen went down and came up on the button. The pressed
            // state is cleared before the command goes out, since the program's handler may end
            // the dialog.
            bool tapped = dialog.okPressed && contains(ok, x, y);
            dialog.okPressed = false;
            InvalidateRect(window, &ok, TRUE);
            if (tapped) sendCommand(window, IDOK);
            return 0;
        }
        case WM_CHAR:
            // Enter (13) sends IDOK even when the caption shows no OK button.
            if (wParam == 13) sendCommand(window, IDOK);
            if (wParam == 27) sendCommand(window, IDCANCEL);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT dialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    OpenDialog* dialog = findDialog(window);
    if (!dialog) return DefWindowProcW(window, message, wParam, lParam);
    // The program's procedure sees each message first, and a nonzero answer ends the handling.
    // WM_CLOSE is held back from it and reaches it as the command IDCANCEL instead.
    if (message != WM_CLOSE && dialog->proc && dialog->proc(window, message, wParam, lParam))
        return TRUE;
    // The procedure has just run program code, so the dialog is looked up again before its pointer
    // is used.
    if (!findDialog(window)) return 0;
    if (message == WM_CLOSE) {
        sendCommand(window, IDCANCEL);
        return 0;
    }
    return defaultDialogHandling(*dialog, message, wParam, lParam);
}

void cancelDialog(HWND window) {
    OpenDialog* dialog = findDialog(window);
    if (!dialog) return;
    sendCommand(window, IDCANCEL);
    if (dialog->open) EndDialog(window, IDCANCEL);  // the procedure ignored the cancel
}

// The template's font (its point size at 96 dots per inch, rounded as MulDiv rounds) and the
// dialog base units the dialog manager takes from it: the average width of the 52 letters
// A-Z and a-z, rounded to a whole pixel, and the font's cell height. A dialog unit is a
// quarter of the one and an eighth of the other.
void chooseFont(OpenDialog& dialog) {
    const int points = dialog.description.pointSize ? dialog.description.pointSize : 8;
    LOGFONTW logFont{};
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11. The
    // negative sign asks for a character height rather than a cell height.
    logFont.lfHeight = -((points * 96 + 36) / 72);
    logFont.lfWeight = FW_NORMAL;
    const std::wstring& face = dialog.description.fontFace;
    // At most LF_FACESIZE - 1 characters are copied into the zeroed record, so a long face name is
    // cut and still ends in a terminator.
    std::copy_n(face.c_str(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1),
                logFont.lfFaceName);
    dialog.font = CreateFontIndirectW(&logFont);
    const GdiObject* font = findGdiObject(dialog.font);
    if (!font || !font->face) return;
    long letters = 0;  // 26.6 fixed point
    for (wchar_t c : std::wstring_view(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        letters += glyphOf(*font->face, c).advance;
    // Dividing the pixel sum by 26 gives twice the average of 52 letters; adding 1 and halving
    // rounds it. A sum of 338 pixels gives 13, then 14 / 2 = 7. The lower bound of 1 keeps dialog
    // units from collapsing to nothing.
    dialog.baseX = std::max(1, static_cast<int>((letters / 64 / 26 + 1) / 2));
    dialog.baseY = std::max(1, font->face->cellHeight);
}

// Needs the base units, so chooseFont comes first. The position counts from the owner's client
// area, or from the screen's corner without an owner. The extra 2 pixels are the border on both
// sides: a width of 100 units at base 6 gives 150 + 2.
RECT templateRect(const OpenDialog& dialog, HWND owner) {
    RECT origin{0, 0, 0, 0};
    if (Window* ownerWindow = findWindow(owner)) origin = clientOnScreen(*ownerWindow);
    int left = origin.left + dialog.description.x * dialog.baseX / 4;
    int top = origin.top + dialog.description.y * dialog.baseY / 8;
    return RECT{left, top, left + dialog.description.cx * dialog.baseX / 4 + 2,
                top + kCaptionHeight + dialog.description.cy * dialog.baseY / 8 + 2};
}

}  // namespace

}  // namespace platform

using namespace platform;

INT_PTR DialogBoxIndirectParamW(HINSTANCE, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC dialogProc, LPARAM initParam) {
    if (!deviceRunning()) return -1;
    OpenDialog dialog;
    // The template's length is not passed; its fields bound the read.
    if (!parseDialogTemplate(dialogTemplate, 1 << 16, dialog.description)) return -1;
    dialog.proc = dialogProc;
    dialog.okInCaption = (dialog.description.exStyle & WS_EX_CAPTIONOKBTN) != 0;
    chooseFont(dialog);
    // Created tiny and without WS_VISIBLE, so that the procedure can size and fill the dialog in
    // WM_INITDIALOG before it is seen.
    Window* window = createSystemWindow(WindowKind::box, RECT{0, 0, 1, 1}, WS_BORDER,
                                        dialogWindowProc, owner, dialog.description.caption);
    dialog.window = window->handle;
    setWindowRect(*window, templateRect(dialog, owner));
    // Must come before WM_INITDIALOG: dialogWindowProc, EndDialog and SHInitDialog all find the
    // dialog through this table.
    device().dialogs.dialogs[handleValue(dialog.window)] = &dialog;
    device().windowManager.capture = nullptr;

    SendMessageW(dialog.window, WM_INITDIALOG, 0, initParam);
    // A procedure may call EndDialog during WM_INITDIALOG. The dialog is then never shown or
    // announced, the loop is skipped and the result is returned directly.
    if (dialog.open) {
        if (Window* shown = findWindow(dialog.window)) {
            shown->visible = true;
            invalidateWindow(*shown, nullptr, true);
            markScreenStale();
            invalidateTaskbar();
            // Client rectangles become screen ones by adding the window's corner and its one-pixel
            // border.
            const int dx = shown->rect.left + 1, dy = shown->rect.top + 1;
            if (announceBox(BoxOpened{BoxKind::dialog, dialog.window, dialog.description.caption,
                                      L"", offsetRect(okButtonRect(dialog), dx, dy),
                                      offsetRect(textControlsArea(dialog), dx, dy)}) ==
                BoxReply::answerOk)
                sendCommand(dialog.window, IDOK);
        }
    }
    // The loop watches the flag that EndDialog clears. It is skipped if the hook's answer has
    // already closed the dialog.
    if (dialog.open) runModalLoop(dialog.window, &dialog.open, cancelDialog);
    // Destroyed while still known as a dialog, so that its procedure hears WM_DESTROY.
    DestroyWindow(dialog.window);
    device().dialogs.dialogs.erase(handleValue(dialog.window));
    // The font goes after the window, whose painting selects it.
    DeleteObject(dialog.font);
    return dialog.result;
}

std::vector<BoxOpened> platform::openDialogs() {
    std::vector<BoxOpened> open;
    for (const auto& [handle, dialog] : device().dialogs.dialogs) {
        const Window* window = findWindow(dialog->window);
        // A dialog still in its WM_INITDIALOG is registered but hidden, and is left out.
        if (!window || !window->visible) continue;
        std::wstring text;
        for (const DialogControl& control : dialog->description.controls) {
            if (control.text.empty()) continue;
            if (!text.empty()) text += L'\n';
            text += control.text;
        }
        const int dx = window->rect.left + 1, dy = window->rect.top + 1;
        open.push_back(BoxOpened{BoxKind::dialog, dialog->window, dialog->description.caption, text,
                                 offsetRect(okButtonRect(*dialog), dx, dy),
                                 offsetRect(textControlsArea(*dialog), dx, dy)});
    }
    return open;
}

// Only records the result and clears the flag; the window stays until DialogBoxIndirectParamW
// leaves its loop and destroys it. A second call before then replaces the result.
BOOL EndDialog(HWND window, INT_PTR result) {
    OpenDialog* dialog = findDialog(window);
    if (!dialog) return FALSE;
    dialog->result = result;
    dialog->open = false;
    return TRUE;
}

BOOL SHInitDialog(SHINITDLGINFO* info) {
    if (!info) return FALSE;
    OpenDialog* dialog = findDialog(info->hDlg);
    Window* window = findWindow(info->hDlg);
    if (!dialog || !window) return FALSE;
    // Without this mask bit dwFlags carries no request, so the call succeeds and changes nothing.
    if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;
    checkImplementedFlags(
        "SHInitDialog", info->dwFlags,
        SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN);
    const DeviceOptions& options = deviceOptions();
    if (info->dwFlags & SHIDIF_DONEBUTTON) dialog->okInCaption = true;
    if (info->dwFlags & SHIDIF_SIPDOWN) {
        // Reads the state, clears the on bit and writes it back; both calls refuse a record whose
        // cbSize is not set. This comes before the sizing below, so visibleDesktop is asked once
        // the panel is down.
        SIPINFO sip{};
        sip.cbSize = sizeof sip;
        SipGetInfo(&sip);
        sip.fdwFlags &= ~SIPF_ON;
        SipSetInfo(&sip);
    }
    // Full screen wins when both size flags are set; it reaches from under the taskbar to the
    // bottom of the screen.
    if (info->dwFlags & SHIDIF_SIZEDLGFULLSCREEN)
        setWindowRect(*window, RECT{0, kTaskbarHeight, options.width, options.height});
    else if (info->dwFlags & SHIDIF_SIZEDLG)
        setWindowRect(*window, visibleDesktop());
    return TRUE;
}
