// The handheld's shell on desktop Windows (declared in platform/api/handheld_shell.h):
// - the menu bar is the window's desktop menu, loaded from the menu resource of the bar's id,
//   one pop-up per button; the bar's window is a message-only window that takes the toolbar
//   messages the program sends it (a button's text becomes its pop-up's text);
// - the window gets a caption with a close box, and keeps the client area the handheld gives it;
// - the input panel is never up, and the visible desktop is the handheld's screen below its
//   taskbar;
// - a full-screen dialog covers its owner's client area and has a close box.
#include "platform/winapi.h"

#include <vector>

namespace {

// The handheld's screen and its taskbar, which the program sizes its window from.
constexpr int kHandheldWidth = 240;
constexpr int kHandheldHeight = 320;
constexpr int kHandheldTaskbarHeight = 26;

constexpr wchar_t kMenuBarClass[] = L"Quillo.HandheldMenuBar";
constexpr wchar_t kMenuBarProperty[] = L"Quillo.HandheldMenuBar";

struct MenuBar {
    HWND owner = nullptr;
    HMENU menu = nullptr;
    std::vector<WORD> buttonIds;  // command id of each button, in pop-up order
};

// The buttons' command ids, from the bar's data resource: a count, then one id per button.
std::vector<WORD> buttonIdsOf(HINSTANCE instance, UINT id) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));
    if (found == nullptr) return {};
    const auto* words = static_cast<const WORD*>(LockResource(LoadResource(instance, found)));
    const DWORD size = SizeofResource(instance, found) / sizeof(WORD);
    if (words == nullptr || size == 0 || words[0] + 1u > size) return {};
    return std::vector<WORD>(words + 1, words + 1 + words[0]);
}

bool setButtonText(MenuBar& bar, WPARAM commandId, const TBBUTTONINFOW& info) {
    if ((info.dwMask & TBIF_TEXT) == 0 || info.pszText == nullptr) return false;
    for (std::size_t i = 0; i < bar.buttonIds.size(); ++i) {
        if (bar.buttonIds[i] != commandId) continue;
        const UINT position = static_cast<UINT>(i);
        HMENU popup = GetSubMenu(bar.menu, static_cast<int>(position));
        ModifyMenuW(bar.menu, position, MF_BYPOSITION | MF_STRING | (popup ? MF_POPUP : 0),
                    reinterpret_cast<UINT_PTR>(popup), info.pszText);
        DrawMenuBar(bar.owner);
        return true;
    }
    return false;
}

// The menu of the button whose command id is `commandId`; null for none.
HMENU subMenuOf(const MenuBar& bar, LPARAM commandId) {
    for (std::size_t i = 0; i < bar.buttonIds.size(); ++i)
        if (bar.buttonIds[i] == commandId) return GetSubMenu(bar.menu, static_cast<int>(i));
    return nullptr;
}

LRESULT CALLBACK menuBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* bar = reinterpret_cast<MenuBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (bar != nullptr && message == TB_SETBUTTONINFO && lParam != 0)
        return setButtonText(*bar, wParam, *reinterpret_cast<const TBBUTTONINFOW*>(lParam));
    if (bar != nullptr && message == SHCMBM_GETSUBMENU)
        return reinterpret_cast<LRESULT>(subMenuOf(*bar, lParam));
    if (bar != nullptr && message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete bar;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND makeMenuBarWindow(HINSTANCE instance, MenuBar* bar) {
    static const ATOM registered = [instance] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = menuBarProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kMenuBarClass;
        return RegisterClassW(&windowClass);
    }();
    if (registered == 0) return nullptr;
    HWND window = CreateWindowExW(0, kMenuBarClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  instance, nullptr);
    if (window != nullptr)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(bar));
    return window;
}

// A caption with a close box and the menu around the client area the handheld gives a window
// of the size the program asked for: all of it but a thin border. (A desktop window without
// WS_POPUP gets a caption of its own and a thicker frame, which take room from the client.)
// The frame can be dragged and the window maximised: the host draws it at a scale
// (win32/window_place.cpp).
void frameAsDesktopWindow(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const int border = (style & WS_BORDER) ? 1 : 0;
    RECT frame{0, 0, outer.right - outer.left - 2 * border, outer.bottom - outer.top - 2 * border};
    const DWORD framed =
        style | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME | WS_MAXIMIZEBOX;
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(framed));
    AdjustWindowRectEx(&frame, framed, TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

extern "C" {

BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* info) {
    if (info == nullptr || info->cbSize != sizeof(SHMENUBARINFO) || info->hwndParent == nullptr)
        return FALSE;
    HMENU menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(info->nToolBarId));
    if (menu == nullptr) return FALSE;
    auto* bar = new MenuBar{info->hwndParent, menu, buttonIdsOf(info->hInstRes, info->nToolBarId)};
    HWND window = makeMenuBarWindow(info->hInstRes, bar);
    if (window == nullptr) {
        delete bar;
        DestroyMenu(menu);
        return FALSE;
    }
    SetPropW(info->hwndParent, kMenuBarProperty, window);
    SetMenu(info->hwndParent, menu);
    frameAsDesktopWindow(info->hwndParent);
    info->hwndMB = window;
    return TRUE;
}

HWND WINAPI SHFindMenuBar(HWND window) {
    return static_cast<HWND>(GetPropW(window, kMenuBarProperty));
}

BOOL WINAPI SHHandleWMSettingChange(HWND, WPARAM, LPARAM, SHACTIVATEINFO*) {
    return TRUE;
}

BOOL WINAPI SHInitDialog(SHINITDLGINFO* info) {
    if (info == nullptr || info->hDlg == nullptr) return FALSE;
    if ((info->dwMask & SHIDIM_FLAGS) == 0) return TRUE;
    HWND dialog = info->hDlg;
    // The handheld's OK in the caption is the desktop's close box (it ends the dialog with
    // IDCANCEL, which the program takes as OK).
    if (info->dwFlags & SHIDIF_DONEBUTTON) {
        const auto style = GetWindowLongPtrW(dialog, GWL_STYLE) | WS_SYSMENU;
        SetWindowLongPtrW(dialog, GWL_STYLE, style);
        const auto exStyle = GetWindowLongPtrW(dialog, GWL_EXSTYLE) & ~WS_EX_CAPTIONOKBTN;
        SetWindowLongPtrW(dialog, GWL_EXSTYLE, exStyle);
    }
    HWND owner = GetWindow(dialog, GW_OWNER);
    if ((info->dwFlags & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIZEDLG)) && owner != nullptr) {
        RECT area{};
        GetClientRect(owner, &area);
        MapWindowPoints(owner, nullptr, reinterpret_cast<POINT*>(&area), 2);
        SetWindowPos(dialog, nullptr, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOZORDER | SWP_FRAMECHANGED);
    } else {
        SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    return TRUE;
}

BOOL WINAPI SipGetInfo(SIPINFO* info) {
    if (info == nullptr || info->cbSize != sizeof(SIPINFO)) return FALSE;
    info->fdwFlags = SIPF_OFF;
    info->rcVisibleDesktop = RECT{0, kHandheldTaskbarHeight, kHandheldWidth, kHandheldHeight};
    info->rcSipRect = RECT{0, 0, 0, 0};
    info->dwImDataSize = 0;
    info->pvImData = nullptr;
    return TRUE;
}

// The desktop has no input panel to show or hide.
BOOL WINAPI SipSetInfo(SIPINFO* info) {
    return info != nullptr && info->cbSize == sizeof(SIPINFO);
}

BOOL WINAPI SHSipInfo(UINT action, UINT, PVOID info, UINT) {
    if (action == SPI_GETSIPINFO) return SipGetInfo(static_cast<SIPINFO*>(info));
    if (action == SPI_SETSIPINFO) return SipSetInfo(static_cast<SIPINFO*>(info));
    return FALSE;
}

}  // extern "C"
