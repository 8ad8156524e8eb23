// The menu bar: SHCreateMenuBar builds it from the program's registered menu-bar resource
// (buttons with command id, text and sub-menu), at the bottom of the screen. A tap on a button
// opens its sub-menu above the bar; the chosen item reaches the bar's parent as WM_COMMAND.
// TB_SETBUTTONINFO with TBIF_TEXT changes a button's text; SHCMBM_GETSUBMENU gives a button's
// sub-menu; DrawMenuBar repaints the bar. A button's menu opens with its checked item lit (else,
// from the keyboard, its first), named for assistive tools by the button's resource text. F10
// and Alt alone on the parent (through DefWindowProcW) open the first button's menu from the
// keyboard.
#include <map>

#include "platform/device/device_record.h"
#include "platform/user/resources.h"

namespace platform {

namespace {

MenuBar* findBar(HWND window) {
    auto found = device().menuBars.bars.find(handleValue(window));
    return found == device().menuBars.bars.end() || !findWindow(window) ? nullptr : &found->second;
}

constexpr int kButtonPadding = 10;

void layoutButtons(MenuBar& bar) {
    HDC dc = GetDC(bar.window);
    SelectObject(dc, systemUiFont(false));
    int x = 0;
    for (BarButton& button : bar.buttons) {
        int width = textWidth(dc, button.text) + 2 * kButtonPadding;
        button.rect = RECT{x, 1, x + width, kMenuBarHeight};
        x += width + 1;
    }
    ReleaseDC(bar.window, dc);
}

void paintBar(HWND window, MenuBar& bar) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    fillSolid(dc, client, kBarColour);
    fillSolid(dc, RECT{0, 0, client.right, 1}, RGB(128, 128, 128));
    SelectObject(dc, systemUiFont(false));
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
        const BarButton& button = bar.buttons[i];
        bool pressed = static_cast<int>(i) == bar.pressed;
        if (pressed) fillSolid(dc, button.rect, kHighlightColour);
        SetTextColor(dc, pressed ? RGB(255, 255, 255) : RGB(0, 0, 0));
        RECT text = button.rect;
        DrawTextW(dc, button.text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        fillSolid(dc, RECT{button.rect.right, 5, button.rect.right + 1, client.bottom - 4},
                  RGB(150, 150, 150));
    }
    EndPaint(window, &paint);
}

// Opens button `index`'s menu; Left and Right in it move on to the neighbouring button's menu
// (round the bar), which then opens as from the keyboard. The chosen item reaches the bar's
// parent as WM_COMMAND once the menu has closed.
void openButton(MenuBar& bar, int index, bool fromKeyboard) {
    HWND barWindow = bar.window;
    HWND parent = bar.parent;
    for (MenuBar* open = &bar; open;) {
        int count = static_cast<int>(open->buttons.size());
        HMENU subMenu = open->buttons[index].subMenu;
        RECT onScreen =
            offsetRect(open->buttons[index].rect, 0, deviceOptions().height - kMenuBarHeight);
        open->pressed = index;
        InvalidateRect(barWindow, nullptr, TRUE);
        BarMenuResult result;
        if (subMenu)
            result = trackBarMenu(subMenu, onScreen.left, onScreen.top - 1, parent,
                                  open->buttons[index].name, fromKeyboard);
        open = findBar(barWindow);
        if (result.chosen)
            PostMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(result.id), 0), 0);
        if (!open || result.step == 0) break;
        index = ((index + result.step) % count + count) % count;
        fromKeyboard = true;
    }
    if (MenuBar* still = findBar(barWindow)) {
        still->pressed = -1;
        InvalidateRect(barWindow, nullptr, TRUE);
    }
}

LRESULT setButtonInfo(MenuBar& bar, WPARAM commandId, const TBBUTTONINFOW* info) {
    if (!info || info->cbSize != sizeof(TBBUTTONINFOW)) return 0;
    for (BarButton& button : bar.buttons) {
        if (button.commandId != commandId) continue;
        if ((info->dwMask & TBIF_TEXT) && info->pszText) button.text = info->pszText;
        layoutButtons(bar);
        InvalidateRect(bar.window, nullptr, TRUE);
        return 1;
    }
    return 0;
}

LRESULT menuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MenuBar* bar = findBar(window);
    if (!bar) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            paintBar(window, *bar);
            return 0;
        case WM_LBUTTONDOWN: {
            int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
            for (std::size_t i = 0; i < bar->buttons.size(); ++i)
                if (contains(bar->buttons[i].rect, x, y)) {
                    openButton(*bar, static_cast<int>(i), false);
                    break;
                }
            return 0;
        }
        case SHCMBM_GETSUBMENU:
            for (const BarButton& button : bar->buttons)
                if (button.commandId == static_cast<UINT>(lParam))
                    return reinterpret_cast<LRESULT>(button.subMenu);
            return 0;
        case TB_SETBUTTONINFO:
            return setButtonInfo(*bar, wParam, reinterpret_cast<const TBBUTTONINFOW*>(lParam));
        case WM_DESTROY:
            for (BarButton& button : bar->buttons)
                DestroyMenu(button.subMenu);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HMENU buildSubMenu(const std::vector<MenuItemResource>& items) {
    HMENU menu = CreatePopupMenu();
    for (const MenuItemResource& item : items)
        AppendMenuW(menu, item.flags, item.id, item.text.c_str());
    return menu;
}

}  // namespace

void openMenuBarFromKeyboard(HWND window) {
    MenuBar* bar = findBar(SHFindMenuBar(window));
    if (bar && !bar->buttons.empty()) openButton(*bar, 0, true);
}

RECT deviceMenuBarRect() {
    for (auto& [value, bar] : device().menuBars.bars) {
        const Window* window = findWindow(bar.window);
        if (window && window->visible) return window->rect;
    }
    return RECT{};
}

std::vector<MenuBarButtonInfo> deviceMenuBarButtons() {
    std::vector<MenuBarButtonInfo> result;
    for (auto& [value, bar] : device().menuBars.bars) {
        Window* window = findWindow(bar.window);
        if (!window || !window->visible) continue;
        for (const BarButton& button : bar.buttons)
            result.push_back(
                MenuBarButtonInfo{button.commandId, button.text,
                                  offsetRect(button.rect, window->rect.left, window->rect.top)});
    }
    return result;
}

}  // namespace platform

using namespace platform;

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (!info || info->cbSize != sizeof(SHMENUBARINFO) || !findWindow(info->hwndParent))
        return FALSE;
    const MenuBarResource* resource = menuBarResource(info->nToolBarId);
    if (!resource) return FALSE;
    const DeviceOptions& options = deviceOptions();
    RECT rect{0, options.height - kMenuBarHeight, options.width, options.height};
    Window* window = createSystemWindow(WindowKind::menuBar, rect, WS_VISIBLE, menuBarProc,
                                        info->hwndParent, L"");
    MenuBar bar;
    bar.window = window->handle;
    bar.parent = info->hwndParent;
    for (const MenuBarButtonResource& button : resource->buttons) {
        HMENU subMenu = nullptr;
        if (button.subMenu >= 0 && button.subMenu < static_cast<int>(resource->subMenus.size()))
            subMenu = buildSubMenu(resource->subMenus[button.subMenu]);
        bar.buttons.push_back(
            BarButton{button.commandId, button.text, button.text, subMenu, RECT{}});
    }
    MenuBar& stored = device().menuBars.bars[handleValue(bar.window)] = std::move(bar);
    layoutButtons(stored);
    info->hwndMB = stored.window;
    return TRUE;
}

HWND SHFindMenuBar(HWND window) {
    for (auto& [value, bar] : device().menuBars.bars)
        if (bar.parent == window && findWindow(bar.window)) return bar.window;
    return nullptr;
}

BOOL DrawMenuBar(HWND window) {
    HWND barWindow = findBar(window) ? window : SHFindMenuBar(window);
    if (!barWindow) return FALSE;
    InvalidateRect(barWindow, nullptr, TRUE);
    UpdateWindow(barWindow);
    return TRUE;
}

BOOL SHHandleWMSettingChange(HWND handle, WPARAM, LPARAM, SHACTIVATEINFO* info) {
    // A zeroed record is what programs commonly pass; any other size is refused.
    if (info && info->cbSize != 0 && info->cbSize != sizeof(SHACTIVATEINFO)) return FALSE;
    Window* window = findWindow(handle);
    if (!window) return FALSE;
    // A window docked at the top of the visible desktop ends at the input panel when it is
    // up, and just above the menu bar when it is down.
    if (window->rect.top == kTaskbarHeight) {
        int bottom =
            inputPanelUp() ? inputPanelRect().top : deviceOptions().height - kMenuBarHeight;
        if (bottom != window->rect.bottom)
            MoveWindow(handle, window->rect.left, window->rect.top,
                       window->rect.right - window->rect.left, bottom - window->rect.top, TRUE);
    }
    return TRUE;
}
