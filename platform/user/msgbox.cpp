// Message boxes: MessageBoxW shows a modal box (with an owner or none) centred on the screen:
// the title in its caption, the icon of its kind (error, warning, information) at the left of
// the text, the text in lines (tabs split a line into columns aligned across the lines; lines
// without tabs wrap at blanks and after "/") and an OK button. A box never grows past the
// screen: lines that do not fit are left out. A tap on OK, Enter or Escape closes it with IDOK.
// Also the box hook and the drawing shared with dialogs.
#include <algorithm>
#include <map>

#include "platform/device/device_record.h"
#include "platform/device/not_implemented.h"
#include "platform/gdi/text_wrap.h"
#include "platform/user/boxes.h"

namespace platform {

struct OpenMessageBox {
    HWND window = nullptr;
    std::wstring title;
    std::wstring text;                            // as the program gave it
    UINT type = MB_OK;                            // as the program gave it: the icon's kind
    int textLeft = 0;                             // where the lines start, client pixels
    std::vector<std::vector<std::wstring>> rows;  // cells of each line
    std::vector<int> columnX;                     // left edge of each column, client pixels
    int lineHeight = 0;
    RECT okButton{};  // client coordinates
    bool okPressed = false;
    bool open = true;
};

namespace {

constexpr int kMargin = 10;
constexpr int kTextColumnGap = 12;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 24;
constexpr int kIconTextGap = 8;

std::vector<std::wstring> splitAt(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring> parts;
    while (true) {
        std::size_t at = text.find(separator);
        parts.emplace_back(text.substr(0, at));
        if (at == std::wstring_view::npos) return parts;
        text = text.substr(at + 1);
    }
}

// Everything of a box but its text lines: border, caption, margins and the OK button.
int boxHeightWithoutText() {
    return 2 + kCaptionHeight + kMargin + kMargin + kButtonHeight + kMargin;
}

// A box never grows past the screen below the taskbar, so its OK button is always on it.
std::size_t mostRowsOnScreen(int lineHeight) {
    const int room = deviceOptions().height - kTaskbarHeight - boxHeightWithoutText();
    return static_cast<std::size_t>(std::max(1, room / std::max(1, lineHeight)));
}

RECT layoutBox(OpenMessageBox& box, HDC dc, std::wstring_view text) {
    int screenWidth = deviceOptions().width;
    box.textLeft = kMargin + (boxHasIcon(box.type) ? kBoxIconSize + kIconTextGap : 0);
    int maxText = screenWidth - 8 - kMargin - box.textLeft - 2;
    box.lineHeight = fontCellHeight(dc);
    const std::size_t mostRows = mostRowsOnScreen(box.lineHeight);
    for (std::wstring line : splitAt(text, L'\n')) {
        if (box.rows.size() > mostRows) break;
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (line.find(L'\t') != std::wstring::npos) {
            box.rows.push_back(splitAt(line, L'\t'));
            continue;
        }
        for (std::wstring& piece :
             wrapLine(line, maxText, [dc](const std::wstring& t) { return textWidth(dc, t); }))
            box.rows.push_back({piece});
    }
    // The lines that do not fit are left out, and the last one shown says so.
    if (box.rows.size() > mostRows) {
        box.rows.resize(mostRows);
        box.rows.back() = {L"..."};
    }
    std::vector<int> widths;
    for (const auto& row : box.rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (widths.size() <= c) widths.resize(c + 1, 0);
            // A single-cell line does not set the width of the first column.
            if (row.size() > 1 || c > 0) widths[c] = std::max(widths[c], textWidth(dc, row[c]));
        }
    int x = box.textLeft;
    int contentWidth = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        box.columnX.push_back(x);
        x += widths[c] + kTextColumnGap;
    }
    for (const auto& row : box.rows) {
        int right = box.columnX[row.size() - 1] + textWidth(dc, row.back());
        contentWidth = std::max(contentWidth, right - kMargin);
    }
    SelectObject(dc, systemUiFont(true));
    int titleWidth = textWidth(dc, box.title) + 16;
    SelectObject(dc, systemUiFont(false));
    int width = std::max({contentWidth + 2 * kMargin, titleWidth, 140}) + 2;
    width = std::min(width, screenWidth - 8);
    const int textHeight = static_cast<int>(box.rows.size()) * box.lineHeight;
    int height =
        boxHeightWithoutText() + std::max(textHeight, boxHasIcon(box.type) ? kBoxIconSize : 0);
    int clientWidth = width - 2;
    int buttonTop = height - 2 - kMargin - kButtonHeight;
    box.okButton = RECT{(clientWidth - kButtonWidth) / 2, buttonTop,
                        (clientWidth + kButtonWidth) / 2, buttonTop + kButtonHeight};
    int left = (screenWidth - width) / 2;
    int top = std::max(kTaskbarHeight, (deviceOptions().height - height) / 2);
    return RECT{left, top, left + width, top + height};
}

// Where the box's lines are drawn, client coordinates.
RECT textArea(HWND window, const OpenMessageBox& box) {
    RECT client{};
    GetClientRect(window, &client);
    const int top = kCaptionHeight + kMargin;
    return RECT{box.textLeft, top, client.right - kMargin,
                top + static_cast<int>(box.rows.size()) * box.lineHeight};
}

void paintBox(HWND window, OpenMessageBox& box) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    fillSolid(dc, client, RGB(255, 255, 255));
    drawCaption(dc, RECT{0, 0, client.right, kCaptionHeight}, box.title, RECT{}, false);
    SelectObject(dc, systemUiFont(false));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    int y = kCaptionHeight + kMargin;
    drawBoxIcon(dc, box.type, kMargin, y);
    for (const auto& row : box.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            RECT cell{box.columnX[c], y, client.right - kMargin + 4, y + box.lineHeight};
            DrawTextW(dc, row[c].c_str(), -1, &cell, DT_LEFT | DT_SINGLELINE);
        }
        y += box.lineHeight;
    }
    drawOkButton(dc, box.okButton, box.okPressed);
    EndPaint(window, &paint);
}

void closeBox(OpenMessageBox& box) {
    box.open = false;
}

LRESULT boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto found = device().boxes.boxes.find(handleValue(window));
    if (found == device().boxes.boxes.end()) return DefWindowProcW(window, message, wParam, lParam);
    OpenMessageBox& box = *found->second;
    int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_PAINT:
            paintBox(window, box);
            return 0;
        case WM_LBUTTONDOWN:
            box.okPressed = contains(box.okButton, x, y);
            InvalidateRect(window, &box.okButton, TRUE);
            return 0;
        case WM_LBUTTONUP:
            if (box.okPressed && contains(box.okButton, x, y)) closeBox(box);
            box.okPressed = false;
            InvalidateRect(window, &box.okButton, TRUE);
            return 0;
        case WM_CHAR:
            if (wParam == 13 || wParam == 27) closeBox(box);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void cancelBox(HWND window) {
    auto found = device().boxes.boxes.find(handleValue(window));
    if (found != device().boxes.boxes.end()) closeBox(*found->second);
}

}  // namespace

void setBoxHook(BoxHook hook) {
    device().boxes.hook = std::move(hook);
}

std::vector<BoxOpened> openMessageBoxes() {
    std::vector<BoxOpened> open;
    for (const auto& [handle, box] : device().boxes.boxes) {
        const Window* window = findWindow(box->window);
        if (!window || !window->visible) continue;
        const int dx = window->rect.left + 1, dy = window->rect.top + 1;
        open.push_back(BoxOpened{BoxKind::messageBox, box->window, box->title, box->text,
                                 offsetRect(box->okButton, dx, dy),
                                 offsetRect(textArea(box->window, *box), dx, dy)});
    }
    return open;
}

BoxReply announceBox(const BoxOpened& box) {
    paintPendingWindows();
    if (!device().boxes.hook) return BoxReply::keepOpen;
    return device().boxes.hook(box);
}

void drawOkButton(HDC dc, const RECT& rect, bool pressed) {
    fillSolid(dc, rect, pressed ? kHighlightColour : kBarColour);
    drawFrame(dc, rect, kFrameColour);
    SelectObject(dc, systemUiFont(true));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, pressed ? RGB(255, 255, 255) : RGB(0, 0, 0));
    RECT text = rect;
    DrawTextW(dc, L"OK", 2, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void drawCaption(HDC dc, const RECT& strip, const std::wstring& title, const RECT& okButton,
                 bool okPressed) {
    fillSolid(dc, strip, kBarColour);
    fillSolid(dc, RECT{strip.left, strip.bottom - 1, strip.right, strip.bottom},
              RGB(128, 128, 128));
    SelectObject(dc, systemUiFont(true));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT text{strip.left + 6, strip.top, (rectEmpty(okButton) ? strip.right : okButton.left) - 4,
              strip.bottom - 1};
    DrawTextW(dc, title.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!rectEmpty(okButton)) drawOkButton(dc, okButton, okPressed);
}

}  // namespace platform

using namespace platform;

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    if (!deviceRunning()) return 0;
    // Every box has the one OK button; the system plays no sound.
    checkImplementedFlags("MessageBoxW", type, MB_ICONERROR | MB_ICONWARNING | MB_ICONINFORMATION);
    OpenMessageBox box;
    box.type = type;
    box.title = caption ? caption : L"Error";
    box.text = text ? text : L"";
    Window* window =
        createSystemWindow(WindowKind::box, RECT{0, 0, 1, 1}, WS_BORDER, boxProc, owner, box.title);
    box.window = window->handle;
    HDC dc = GetDC(box.window);
    SelectObject(dc, systemUiFont(false));
    RECT rect = layoutBox(box, dc, text ? text : L"");
    ReleaseDC(box.window, dc);
    setWindowRect(*window, rect);
    window->visible = true;
    device().boxes.boxes[handleValue(box.window)] = &box;
    invalidateTaskbar();
    RECT ok = offsetRect(box.okButton, rect.left + 1, rect.top + 1);
    RECT shownText = offsetRect(textArea(box.window, box), rect.left + 1, rect.top + 1);
    if (announceBox(BoxOpened{BoxKind::messageBox, box.window, box.title, text ? text : L"", ok,
                              shownText}) == BoxReply::answerOk)
        closeBox(box);
    if (box.open) runModalLoop(box.window, &box.open, cancelBox);
    device().boxes.boxes.erase(handleValue(box.window));
    DestroyWindow(box.window);
    return IDOK;
}
