// Pop-up menus: CreatePopupMenu, AppendMenuW, InsertMenuW, DestroyMenu and TrackPopupMenuEx,
// which shows the menu in a window of its own and runs a nested modal loop. Items have a check-mark
// column, a second column after a tab (left-aligned at one x for all items), and separators. A menu
// taller than the screen gets scroll arrows at its top and bottom; a tap on an arrow scrolls
// by one page. A pen-up on an item chooses it; a pen-down outside or Escape cancels.
// From the keyboard: Up and Down move the highlight (wrapping, over separators), Page Up and
// Page Down by a page, Home and End to the ends, a letter to the first item from the top
// starting with it (to the next one while the lit item starts with it), scrolling the list to
// show it; Enter chooses the lit item. An item appended with MF_HILITE is lit as the menu opens. In
// a menu of the menu bar Left and Right leave it for the neighbouring button's menu. The wheel
// scrolls the list.
#include <algorithm>
#include <cwctype>
#include <map>

#include "platform/device/device_record.h"
#include "platform/device/not_implemented.h"

namespace platform {

struct MenuTracking {
    HWND window = nullptr;
    std::vector<MenuItem> items;
    bool open = false;
    int chosen = -1;
    int highlighted = -1;
    int firstVisible = 0;
    bool scrolls = false;
    bool penInside = false;
    bool fromBar = false;
    std::wstring name;  // what the menu holds, for assistive tools
    int barStep = 0;    // -1 or 1 when Left or Right left a menu of the menu bar
    int wheelRest = 0;  // a part of a notch not yet scrolled
    int secondColumnX = 0;
    int width = 0;
    int height = 0;
};

namespace {

constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kArrowHeight = 16;
constexpr int kCheckColumn = 18;
constexpr int kItemColumnGap = 14;
constexpr int kRightPad = 10;
constexpr int kItemsPerWheelNotch = 3;

bool isSeparator(const MenuItem& item) {
    return (item.flags & MF_SEPARATOR) != 0;
}
int itemHeight(const MenuItem& item) {
    return isSeparator(item) ? kSeparatorHeight : kItemHeight;
}

std::wstring_view leftPart(const std::wstring& text) {
    return std::wstring_view(text).substr(0, text.find(L'\t'));
}
std::wstring_view rightPart(const std::wstring& text) {
    std::size_t tab = text.find(L'\t');
    return tab == std::wstring::npos ? std::wstring_view()
                                     : std::wstring_view(text).substr(tab + 1);
}

int listTop(const MenuTracking& t) {
    return 1 + (t.scrolls ? kArrowHeight : 0);
}
int listBottom(const MenuTracking& t) {
    return t.height - 1 - (t.scrolls ? kArrowHeight : 0);
}

// Item rectangles in window coordinates for the items in view from `first`.
std::vector<RECT> layoutFrom(const MenuTracking& t, int first) {
    std::vector<RECT> rects(t.items.size(), RECT{0, 0, 0, 0});
    int top = listTop(t);
    for (int i = first; i < static_cast<int>(t.items.size()); ++i) {
        int h = itemHeight(t.items[i]);
        if (top + h > listBottom(t)) break;
        rects[i] = RECT{1, top, t.width - 1, top + h};
        top += h;
    }
    return rects;
}

int visibleCountFrom(const MenuTracking& t, int first) {
    int count = 0;
    for (const RECT& r : layoutFrom(t, first))
        if (!rectEmpty(r)) ++count;
    return count;
}

// The largest first item that still shows the last item.
int lastFirst(const MenuTracking& t) {
    int room = listBottom(t) - listTop(t);
    int first = static_cast<int>(t.items.size());
    while (first > 0 && room - itemHeight(t.items[first - 1]) >= 0) {
        room -= itemHeight(t.items[first - 1]);
        --first;
    }
    return first;
}

int scrolledDown(const MenuTracking& t, int first) {
    return std::min(first + std::max(1, visibleCountFrom(t, first)), lastFirst(t));
}
int scrolledUp(const MenuTracking& t, int first) {
    int room = listBottom(t) - listTop(t);
    while (first > 0 && room - itemHeight(t.items[first - 1]) >= 0) {
        room -= itemHeight(t.items[first - 1]);
        --first;
    }
    return first;
}

RECT upArrow(const MenuTracking& t) {
    return t.scrolls ? RECT{1, 1, t.width - 1, 1 + kArrowHeight} : RECT{0, 0, 0, 0};
}
RECT downArrow(const MenuTracking& t) {
    return t.scrolls ? RECT{1, t.height - 1 - kArrowHeight, t.width - 1, t.height - 1}
                     : RECT{0, 0, 0, 0};
}

int itemAt(const MenuTracking& t, int x, int y) {
    std::vector<RECT> rects = layoutFrom(t, t.firstVisible);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (contains(rects[i], x, y) && !isSeparator(t.items[i])) return static_cast<int>(i);
    return -1;
}

void drawCheck(HDC dc, int x, int y, COLORREF colour) {
    static const int drop[] = {3, 4, 5, 4, 3, 2, 1, 0};
    for (int i = 0; i < 8; ++i)
        fillSolid(dc, RECT{x + i, y + drop[i], x + i + 1, y + drop[i] + 3}, colour);
}

void drawArrow(HDC dc, const RECT& r, bool up, bool enabled) {
    fillSolid(dc, r, kBarColour);
    COLORREF colour = enabled ? RGB(0, 0, 0) : RGB(170, 170, 170);
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2;
    for (int row = 0; row < 5; ++row) {
        int half = up ? row : 4 - row;
        fillSolid(dc, RECT{cx - half, cy - 2 + row, cx + half + 1, cy - 1 + row}, colour);
    }
}

void paintMenu(HWND window, MenuTracking& t) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    fillSolid(dc, client, RGB(255, 255, 255));
    SelectObject(dc, systemUiFont(false));
    SetBkMode(dc, TRANSPARENT);
    std::vector<RECT> rects = layoutFrom(t, t.firstVisible);
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        if (rectEmpty(rects[i])) continue;
        // Window coordinates to client coordinates: the border is one pixel.
        RECT r = offsetRect(rects[i], -1, -1);
        const MenuItem& item = t.items[i];
        if (isSeparator(item)) {
            int mid = (r.top + r.bottom) / 2;
            fillSolid(dc, RECT{r.left + 4, mid, r.right - 4, mid + 1}, RGB(160, 160, 160));
            continue;
        }
        bool lit = static_cast<int>(i) == t.highlighted;
        if (lit) fillSolid(dc, r, kHighlightColour);
        COLORREF ink = lit ? RGB(255, 255, 255) : RGB(0, 0, 0);
        SetTextColor(dc, ink);
        if (item.flags & MF_CHECKED)
            drawCheck(dc, r.left + 5, r.top + (r.bottom - r.top) / 2 - 4, ink);
        std::wstring_view left = leftPart(item.text), right = rightPart(item.text);
        RECT leftBox{r.left + kCheckColumn, r.top, r.right - 2, r.bottom};
        if (!right.empty()) leftBox.right = t.secondColumnX - 1 - 4;
        DrawTextW(dc, left.data(), static_cast<int>(left.size()), &leftBox,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!right.empty()) {
            RECT rightBox{t.secondColumnX - 1, r.top, r.right - 2, r.bottom};
            DrawTextW(dc, right.data(), static_cast<int>(right.size()), &rightBox,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    if (t.scrolls) {
        drawArrow(dc, offsetRect(upArrow(t), -1, -1), true, t.firstVisible > 0);
        drawArrow(dc, offsetRect(downArrow(t), -1, -1), false, t.firstVisible < lastFirst(t));
    }
    EndPaint(window, &paint);
}

void closeMenu(MenuTracking& t, int chosen) {
    t.chosen = chosen;
    t.open = false;
}

void setHighlight(MenuTracking& t, int item) {
    if (t.highlighted == item) return;
    t.highlighted = item;
    InvalidateRect(t.window, nullptr, TRUE);
}

void scrollTo(MenuTracking& t, int first) {
    if (first == t.firstVisible) return;
    t.firstVisible = first;
    t.highlighted = -1;
    InvalidateRect(t.window, nullptr, TRUE);
}

// Scrolls so that `item` is in view, keeping the highlight.
void showItem(MenuTracking& t, int item) {
    int first = std::min(t.firstVisible, item);
    while (first < lastFirst(t) && rectEmpty(layoutFrom(t, first)[item]))
        ++first;
    t.firstVisible = first;
    InvalidateRect(t.window, nullptr, TRUE);
}

void lightItem(MenuTracking& t, int item) {
    if (item < 0) return;
    t.highlighted = item;
    showItem(t, item);
}

int itemCount(const MenuTracking& t) {
    return static_cast<int>(t.items.size());
}

// The first selectable item from `from` in direction `step` (1 or -1), without wrapping.
int selectableFrom(const MenuTracking& t, int from, int step) {
    for (int i = from; i >= 0 && i < itemCount(t); i += step)
        if (!isSeparator(t.items[i])) return i;
    return -1;
}

int firstSelectable(const MenuTracking& t) {
    return selectableFrom(t, 0, 1);
}
int lastSelectable(const MenuTracking& t) {
    return selectableFrom(t, itemCount(t) - 1, -1);
}

bool inView(const MenuTracking& t, int item) {
    return item >= 0 && !rectEmpty(layoutFrom(t, t.firstVisible)[static_cast<std::size_t>(item)]);
}

// Up and Down: the next selectable item, wrapping at the ends. With nothing lit yet, or the lit
// item scrolled out of view (by the wheel), Down starts at the first item in view and Up at
// the last one.
void stepHighlight(MenuTracking& t, int step) {
    int count = itemCount(t);
    if (count == 0 || firstSelectable(t) < 0) return;
    int from = t.highlighted;
    if (!inView(t, from))
        from = step > 0 ? t.firstVisible - 1 : t.firstVisible + visibleCountFrom(t, t.firstVisible);
    int item = from;
    do {
        item = ((item + step) % count + count) % count;
    } while (isSeparator(t.items[item]));
    lightItem(t, item);
}

// Page Up and Page Down: the list scrolls by a page and the highlight moves as far.
void pageHighlight(MenuTracking& t, int step) {
    if (firstSelectable(t) < 0) return;
    int page = std::max(1, visibleCountFrom(t, t.firstVisible));
    int from = t.highlighted >= 0 ? t.highlighted : t.firstVisible;
    int target = std::clamp(from + step * page, 0, itemCount(t) - 1);
    int item = selectableFrom(t, target, step);
    if (item < 0) item = selectableFrom(t, target, -step);
    t.firstVisible = step > 0 ? scrolledDown(t, t.firstVisible) : scrolledUp(t, t.firstVisible);
    lightItem(t, item);
}

bool startsWith(const MenuItem& item, wint_t lowerLetter) {
    return !isSeparator(item) && !item.text.empty() &&
           std::towlower(static_cast<wint_t>(item.text[0])) == lowerLetter;
}

// A letter, in either case: while the lit item starts with it, the next item after it that
// does (round the end); else the first from the top that does.
void jumpToLetter(MenuTracking& t, wchar_t letter) {
    int count = itemCount(t);
    wint_t wanted = std::towlower(static_cast<wint_t>(letter));
    const bool onMatch = t.highlighted >= 0 && startsWith(t.items[t.highlighted], wanted);
    const int from = onMatch ? t.highlighted : -1;
    for (int n = 1; n <= count; ++n) {
        int item = (from + n) % count;
        if (startsWith(t.items[item], wanted)) {
            lightItem(t, item);
            return;
        }
    }
}

void leaveForNeighbour(MenuTracking& t, int step) {
    if (!t.fromBar) return;
    t.barStep = step;
    closeMenu(t, -1);
}

void onKeyDown(MenuTracking& t, WPARAM key) {
    switch (key) {
        case VK_UP:
            stepHighlight(t, -1);
            break;
        case VK_DOWN:
            stepHighlight(t, 1);
            break;
        case VK_PRIOR:
            pageHighlight(t, -1);
            break;
        case VK_NEXT:
            pageHighlight(t, 1);
            break;
        case VK_HOME:
            lightItem(t, firstSelectable(t));
            break;
        case VK_END:
            lightItem(t, lastSelectable(t));
            break;
        case VK_LEFT:
            leaveForNeighbour(t, -1);
            break;
        case VK_RIGHT:
            leaveForNeighbour(t, 1);
            break;
        default:
            break;
    }
}

// The wheel scrolls the list by a few items a notch; the highlight stays on its item.
void onWheel(MenuTracking& t, int delta) {
    if (!t.scrolls) return;
    t.wheelRest += delta;
    int notches = t.wheelRest / WHEEL_DELTA;
    t.wheelRest -= notches * WHEEL_DELTA;
    int first = std::clamp(t.firstVisible - notches * kItemsPerWheelNotch, 0, lastFirst(t));
    if (first == t.firstVisible) return;
    t.firstVisible = first;
    InvalidateRect(t.window, nullptr, TRUE);
}

LRESULT menuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MenuTracking* t = device().menus.tracking;
    if (!t || t->window != window) return DefWindowProcW(window, message, wParam, lParam);
    // Client coordinates to window coordinates (one-pixel border).
    int x = static_cast<short>(LOWORD(lParam)) + 1;
    int y = static_cast<short>(HIWORD(lParam)) + 1;
    bool inside = x >= 0 && y >= 0 && x < t->width && y < t->height;
    switch (message) {
        case WM_PAINT:
            paintMenu(window, *t);
            return 0;
        case WM_LBUTTONDOWN:
            if (!inside) {
                closeMenu(*t, -1);
            } else if (contains(upArrow(*t), x, y)) {
                scrollTo(*t, scrolledUp(*t, t->firstVisible));
            } else if (contains(downArrow(*t), x, y)) {
                scrollTo(*t, scrolledDown(*t, t->firstVisible));
            } else {
                t->penInside = true;
                setHighlight(*t, itemAt(*t, x, y));
            }
            return 0;
        case WM_MOUSEMOVE:
            if (t->penInside) setHighlight(*t, inside ? itemAt(*t, x, y) : -1);
            return 0;
        case WM_LBUTTONUP: {
            if (!t->penInside) return 0;  // the pen-up of the tap that opened the menu
            t->penInside = false;
            int item = inside ? itemAt(*t, x, y) : -1;
            if (item >= 0) closeMenu(*t, item);
            return 0;
        }
        case WM_CHAR:
            if (wParam == 27) closeMenu(*t, -1);
            if (wParam == 13 && t->highlighted >= 0) closeMenu(*t, t->highlighted);
            if (wParam > L' ') jumpToLetter(*t, static_cast<wchar_t>(wParam));
            return 0;
        case WM_KEYDOWN:
            onKeyDown(*t, wParam);
            return 0;
        case WM_MOUSEWHEEL:
            onWheel(*t, GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void cancelMenu(HWND) {
    if (MenuTracking* t = device().menus.tracking) closeMenu(*t, -1);
}

// Sizes the menu from its texts and places it at the point, inside the screen.
RECT placeMenu(MenuTracking& t, UINT flags, int x, int y) {
    HDC dc = GetDC(t.window);
    SelectObject(dc, systemUiFont(false));
    // Items with a tab share the column widths; an item without one spans both columns.
    int leftWidth = 0, rightWidth = 0, wholeWidth = 0, content = 2;
    for (const MenuItem& item : t.items) {
        content += itemHeight(item);
        if (isSeparator(item)) continue;
        if (item.text.find(L'\t') == std::wstring::npos) {
            wholeWidth = std::max(wholeWidth, textWidth(dc, item.text));
            continue;
        }
        leftWidth = std::max(leftWidth, textWidth(dc, leftPart(item.text)));
        rightWidth = std::max(rightWidth, textWidth(dc, rightPart(item.text)));
    }
    ReleaseDC(t.window, dc);
    int screenWidth = deviceOptions().width, screenHeight = deviceOptions().height;
    int columns = leftWidth + (rightWidth ? kItemColumnGap + rightWidth : 0);
    t.width = 1 + kCheckColumn + std::max(columns, wholeWidth) + kRightPad;
    t.width = std::clamp(t.width, 60, screenWidth);
    t.secondColumnX = std::min(1 + kCheckColumn + leftWidth + kItemColumnGap, t.width - 20);
    t.scrolls = content > screenHeight;
    t.height = t.scrolls ? screenHeight : std::max(content, 2 + kItemHeight / 2);
    if (flags & TPM_BOTTOMALIGN) y -= t.height;
    x = std::clamp(x, 0, std::max(0, screenWidth - t.width));
    y = std::clamp(y, 0, std::max(0, screenHeight - t.height));
    return RECT{x, y, x + t.width, y + t.height};
}

}  // namespace

std::optional<OpenMenuInfo> deviceOpenMenu() {
    MenuTracking* t = device().menus.tracking;
    Window* window = t ? findWindow(t->window) : nullptr;
    if (!window) return std::nullopt;
    OpenMenuInfo info;
    info.rect = window->rect;
    info.name = t->name;
    info.firstVisible = t->firstVisible;
    info.highlighted = t->highlighted;
    info.visibleCount = visibleCountFrom(*t, t->firstVisible);
    int dx = window->rect.left, dy = window->rect.top;
    info.scrollUp = t->scrolls ? offsetRect(upArrow(*t), dx, dy) : RECT{};
    info.scrollDown = t->scrolls ? offsetRect(downArrow(*t), dx, dy) : RECT{};
    std::vector<RECT> rects = layoutFrom(*t, t->firstVisible);
    for (std::size_t i = 0; i < t->items.size(); ++i) {
        RECT r = rectEmpty(rects[i]) ? RECT{} : offsetRect(rects[i], dx, dy);
        info.items.push_back(
            OpenMenuItemInfo{t->items[i].id, t->items[i].flags, t->items[i].text, r});
    }
    return info;
}

std::optional<int> deviceFindMenuItem(std::wstring_view text) {
    MenuTracking* t = device().menus.tracking;
    if (!t) return std::nullopt;
    for (std::size_t i = 0; i < t->items.size(); ++i) {
        const MenuItem& item = t->items[i];
        if (!isSeparator(item) && (item.text == text || leftPart(item.text) == text))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

bool deviceChooseMenuItem(int index) {
    MenuTracking* t = device().menus.tracking;
    Window* window = t ? findWindow(t->window) : nullptr;
    if (!window || index < 0 || index >= static_cast<int>(t->items.size()) ||
        isSeparator(t->items[index]))
        return false;
    int dx = window->rect.left, dy = window->rect.top;
    int first = t->firstVisible;
    for (int step = 0; step < 1000; ++step) {
        RECT r = layoutFrom(*t, first)[index];
        if (!rectEmpty(r)) {
            injectTap(dx + (r.left + r.right) / 2, dy + (r.top + r.bottom) / 2);
            return true;
        }
        RECT arrow = index < first ? upArrow(*t) : downArrow(*t);
        injectTap(dx + (arrow.left + arrow.right) / 2, dy + (arrow.top + arrow.bottom) / 2);
        first = index < first ? scrolledUp(*t, first) : scrolledDown(*t, first);
    }
    return false;
}

void deviceCancelMenu() {
    injectChar(27);
}

}  // namespace platform

using namespace platform;

HMENU CreatePopupMenu() {
    HMENU handle = toHandle<HMENU>(newHandleValue());
    device().menus.menus[handleValue(handle)] = PopupMenu{};
    return handle;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
    auto found = device().menus.menus.find(handleValue(menu));
    if (found == device().menus.menus.end()) return FALSE;
    checkImplementedFlags("AppendMenuW", flags, MF_CHECKED | MF_SEPARATOR | MF_HILITE);
    MenuItem item{flags, static_cast<UINT>(id), L""};
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    found->second.items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
    auto found = device().menus.menus.find(handleValue(menu));
    if (found == device().menus.menus.end()) return FALSE;
    checkImplementedFlags("InsertMenuW", flags, MF_BYPOSITION | MF_CHECKED | MF_SEPARATOR);
    std::vector<MenuItem>& items = found->second.items;
    auto before = items.end();
    if (flags & MF_BYPOSITION) {
        if (position != static_cast<UINT>(-1)) {
            if (position > items.size()) return FALSE;
            before = items.begin() + position;
        }
    } else {
        before = std::find_if(items.begin(), items.end(), [&](const MenuItem& candidate) {
            return !isSeparator(candidate) && candidate.id == position;
        });
        if (before == items.end()) return FALSE;
    }
    MenuItem item{flags & ~MF_BYPOSITION, static_cast<UINT>(id), L""};
    if (!(flags & MF_SEPARATOR) && text) item.text = text;
    items.insert(before, std::move(item));
    return TRUE;
}

namespace {

// Checks or clears the item of command `id` in the menu or, as the real call does, in its
// submenus (an MF_POPUP item's id is the submenu's handle); -1 when there is none.
DWORD checkItem(std::uintptr_t menu, UINT id, UINT check, int depth) {
    auto found = device().menus.menus.find(menu);
    if (found == device().menus.menus.end() || depth > 8) return static_cast<DWORD>(-1);
    for (MenuItem& item : found->second.items) {
        if (isSeparator(item)) continue;
        if (item.flags & MF_POPUP) {
            const DWORD inner = checkItem(item.id, id, check, depth + 1);
            if (inner != static_cast<DWORD>(-1)) return inner;
            continue;
        }
        if (item.id != id) continue;
        const DWORD previous = item.flags & MF_CHECKED;
        item.flags = (item.flags & ~MF_CHECKED) | (check & MF_CHECKED);
        return previous;
    }
    return static_cast<DWORD>(-1);
}

}  // namespace

int GetMenuItemCount(HMENU menu) {
    auto found = device().menus.menus.find(handleValue(menu));
    if (found == device().menus.menus.end()) return -1;
    return static_cast<int>(found->second.items.size());
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    auto found = device().menus.menus.find(handleValue(menu));
    if (found == device().menus.menus.end()) return static_cast<UINT>(-1);
    const std::vector<MenuItem>& items = found->second.items;
    if (flags & MF_BYPOSITION)
        return item < items.size() ? items[item].flags : static_cast<UINT>(-1);
    for (const MenuItem& candidate : items)
        if (!isSeparator(candidate) && candidate.id == item) return candidate.flags;
    return static_cast<UINT>(-1);
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check) {
    checkImplementedFlags("CheckMenuItem", check, MF_CHECKED);
    return checkItem(handleValue(menu), id, check, 0);
}

BOOL DestroyMenu(HMENU menu) {
    return device().menus.menus.erase(handleValue(menu)) ? TRUE : FALSE;
}

namespace platform {

namespace {

// The item a menu-bar menu lights first: the checked one (the current choice), else, opened
// from the keyboard, the first that is not a separator; -1 for none.
int barMenuStart(HMENU menu, bool fromKeyboard) {
    auto found = device().menus.menus.find(handleValue(menu));
    if (found == device().menus.menus.end()) return -1;
    const std::vector<MenuItem>& items = found->second.items;
    int first = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (isSeparator(items[i])) continue;
        if (items[i].flags & MF_CHECKED) return static_cast<int>(i);
        if (first < 0) first = static_cast<int>(i);
    }
    return fromKeyboard ? first : -1;
}

// The name the owner gives the pop-up it opens, in its painted parts; empty for none.
std::wstring ownerMenuName(HWND owner) {
    PaintedParts parts{};
    parts.cbSize = sizeof parts;
    if (!SendMessageW(owner, WM_GETOBJECT, reinterpret_cast<WPARAM>(&parts),
                      static_cast<LPARAM>(kPaintedPartsObjectId)))
        return L"";
    parts.menuName[kPaintedPartTextCapacity - 1] = L'\0';
    return parts.menuName;
}

// Shows the menu and runs its modal loop until it closes; the tracking record tells how.
bool trackMenu(HMENU menu, UINT flags, int x, int y, HWND owner, MenuTracking& tracking) {
    MenuState& state = device().menus;
    auto found = state.menus.find(handleValue(menu));
    if (found == state.menus.end() || state.tracking) return false;
    tracking.items = found->second.items;
    tracking.open = true;
    // An item given MF_HILITE is lit as the menu opens.
    for (std::size_t i = 0; i < tracking.items.size() && tracking.highlighted < 0; ++i)
        if ((tracking.items[i].flags & MF_HILITE) && !isSeparator(tracking.items[i]))
            tracking.highlighted = static_cast<int>(i);
    Window* window = createSystemWindow(WindowKind::popupMenu, RECT{0, 0, 1, 1}, WS_BORDER,
                                        menuProc, owner, L"");
    tracking.window = window->handle;
    state.tracking = &tracking;
    setWindowRect(*window, placeMenu(tracking, flags, x, y));
    if (tracking.highlighted >= 0) showItem(tracking, tracking.highlighted);
    window->visible = true;
    markScreenStale();
    runModalLoop(tracking.window, &tracking.open, cancelMenu);
    DestroyWindow(tracking.window);
    state.tracking = nullptr;
    return true;
}

}  // namespace

BarMenuResult trackBarMenu(HMENU menu, int x, int y, HWND owner, std::wstring_view name,
                           bool fromKeyboard) {
    MenuTracking tracking;
    tracking.fromBar = true;
    tracking.name = name;
    tracking.highlighted = barMenuStart(menu, fromKeyboard);
    BarMenuResult result;
    if (!trackMenu(menu, TPM_BOTTOMALIGN, x, y, owner, tracking)) return result;
    result.step = tracking.barStep;
    if (tracking.chosen >= 0) {
        result.chosen = true;
        result.id = tracking.items[tracking.chosen].id;
    }
    return result;
}

}  // namespace platform

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    checkImplementedFlags("TrackPopupMenuEx", flags, TPM_BOTTOMALIGN | TPM_RETURNCMD);
    MenuTracking tracking;
    tracking.name = ownerMenuName(owner);
    if (!trackMenu(menu, flags, x, y, owner, tracking)) return FALSE;
    if (tracking.chosen < 0) return (flags & TPM_RETURNCMD) ? FALSE : TRUE;
    UINT id = tracking.items[tracking.chosen].id;
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
    PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(id), 0), 0);
    return TRUE;
}
