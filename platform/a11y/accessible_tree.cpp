// The accessible tree, made from the device's own records and the windows' answers.
#include "platform/a11y/accessible_tree.h"

#include <algorithm>

#include "platform/device/device_record.h"
#include "platform/user/boxes.h"

namespace platform {

namespace {

// A role other than push button or text becomes a label, so an unfamiliar part still appears in
// the tree with its name.
AccessibleRole roleOfPart(DWORD role) {
    if (role == ROLE_SYSTEM_PUSHBUTTON) return AccessibleRole::pushButton;
    if (role == ROLE_SYSTEM_TEXT) return AccessibleRole::text;
    return AccessibleRole::label;
}

// Node ids are built on the window handle's value, so the same window gives the same id in each
// snapshot and the ATK module finds its existing object again.
std::string handleId(HWND window) {
    return std::to_string(handleValue(window));
}

// Asks the window for its parts with a synchronous message: the window fills the struct through
// the pointer in WPARAM before SendMessageW returns. An answer of zero means it offers no parts,
// and the frame then stays without children and without an announcement.
void addPaintedParts(AccessibleNode& frame, Window& window) {
    PaintedParts parts{};
    parts.cbSize = sizeof parts;
    if (!SendMessageW(window.handle, WM_GETOBJECT, reinterpret_cast<WPARAM>(&parts),
                      static_cast<LPARAM>(kPaintedPartsObjectId)))
        return;
    // Parts are given relative to the client area, so its screen origin is added to each rectangle
    // below.
    const RECT client = clientOnScreen(window);
    // The window filled this buffer, so a terminator is forced into its last place; the assignment
    // to the announcement then stops inside the array.
    parts.heard[kPaintedPartTextCapacity - 1] = L'\0';
    frame.announcementCount = parts.heardCount;
    frame.announcement = parts.heard;
    // The count comes from the window and may exceed the array, so it is capped before it serves
    // as a loop bound.
    const UINT count = std::min<UINT>(parts.count, kPaintedPartCapacity);
    for (UINT k = 0; k < count; ++k) {
        const PaintedPart& part = parts.parts[k];
        AccessibleNode node;
        // The id rests on the part's position: when a window lists its parts in another order, the
        // existing objects take on other parts' names and rectangles.
        node.id = frame.id + "/part" + std::to_string(k);
        node.role = roleOfPart(part.role);
        node.name = part.name;
        node.text = part.value;
        node.rect = offsetRect(part.rcPart, client.left, client.top);
        node.pressable = part.pressable != FALSE;
        node.focused = part.focused != FALSE;
        // The search is bounded by the capacity, so keys that fill the whole array without a
        // terminator are taken complete.
        node.keys.assign(part.keys,
                         std::find(part.keys, part.keys + kPaintedPartKeysCapacity, L'\0'));
        frame.children.push_back(std::move(node));
    }
}

// Frames come in the window manager's z-order. Hidden windows, owned windows and those of another
// kind are passed over, as are handles that no longer lead to a window.
void addFrames(AccessibleNode& root) {
    for (HWND handle : device().windowManager.zOrder) {
        Window* window = findWindow(handle);
        if (!window || window->kind != WindowKind::application || !window->visible ||
            window->owner != nullptr)
            continue;
        AccessibleNode frame;
        frame.id = "frame" + handleId(handle);
        frame.role = AccessibleRole::frame;
        frame.name = window->title;
        frame.rect = window->rect;
        addPaintedParts(frame, *window);
        root.children.push_back(std::move(frame));
    }
}

void addMenuBar(AccessibleNode& root) {
    const std::vector<MenuBarButtonInfo> buttons = deviceMenuBarButtons();
    if (buttons.empty()) return;
    AccessibleNode bar;
    bar.id = "menubar";
    bar.role = AccessibleRole::menuBar;
    bar.rect = deviceMenuBarRect();
    for (const MenuBarButtonInfo& button : buttons) {
        AccessibleNode node;
        // The command id, not the position, names the button, so it keeps its object when its
        // neighbours change.
        node.id = "menubar/" + std::to_string(button.commandId);
        node.role = AccessibleRole::pushButton;
        node.name = button.text;
        node.rect = button.rect;
        node.pressable = true;
        bar.children.push_back(std::move(node));
    }
    root.children.push_back(std::move(bar));
}

// The text after an item's tab names its shortcut when it is a key ("Ctrl+C", "F1"), as in
// the menus of the desktop; else it is a second column ("m\tMetre").
bool namesKey(std::wstring_view text) {
    // A modifier alone is not a key: "Ctrl+" fails the length test, while "Ctrl+C" and
    // "Ctrl+Shift+S" pass.
    for (std::wstring_view modifier : {L"Ctrl+", L"Alt+", L"Shift+"})
        if (text.substr(0, modifier.size()) == modifier && text.size() > modifier.size())
            return true;
    // F followed by one or two digits: "F1" and "F12" pass, "F" and "Fn" do not.
    return text.size() >= 2 && text.size() <= 3 && text[0] == L'F' &&
           std::all_of(text.begin() + 1, text.end(),
                       [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// An item's name and shortcut: a tab before a key leaves the key out of the name, a tab
// between a short and a long form becomes ", ".
void nameMenuItem(AccessibleNode& entry, std::wstring text) {
    // Only the first tab counts. "Copy\tCtrl+C" gives the name "Copy" and the keys "Ctrl+C";
    // "m\tMetre" gives the name "m, Metre" and no keys.
    if (const auto tab = text.find(L'\t'); tab != std::wstring::npos) {
        const std::wstring after = text.substr(tab + 1);
        if (namesKey(after)) {
            entry.keys = after;
            text.resize(tab);
        } else {
            text.replace(tab, 1, L", ");
        }
    }
    entry.name = std::move(text);
}

void addOpenMenu(AccessibleNode& root) {
    const std::optional<OpenMenuInfo> menu = deviceOpenMenu();
    if (!menu) return;
    AccessibleNode node;
    node.id = "menu";
    node.role = AccessibleRole::menu;
    node.name = menu->name;
    node.rect = menu->rect;
    // The menu itself has the focus until an item is highlighted; from then on that item has it.
    node.focused = menu->highlighted < 0;
    for (std::size_t k = 0; k < menu->items.size(); ++k) {
        const OpenMenuItemInfo& item = menu->items[k];
        // Separators get no node but still use up an index. With Copy, a separator and Paste,
        // Paste is "menu/2" and item 2, the index deviceChooseMenuItem is later given.
        if (item.flags & MF_SEPARATOR) continue;
        AccessibleNode entry;
        entry.id = "menu/" + std::to_string(k);
        entry.role = AccessibleRole::menuItem;
        nameMenuItem(entry, item.text);
        entry.rect = item.rect;
        entry.pressable = (item.flags & MF_GRAYED) == 0;
        entry.checked = (item.flags & MF_CHECKED) != 0;
        entry.focused = static_cast<int>(k) == menu->highlighted;
        entry.menuItem = static_cast<int>(k);
        node.children.push_back(std::move(entry));
    }
    root.children.push_back(std::move(node));
}

void addBox(AccessibleNode& root, const BoxOpened& box) {
    AccessibleNode node;
    node.id = "box" + handleId(box.window);
    node.role = box.kind == BoxKind::messageBox ? AccessibleRole::alert : AccessibleRole::dialog;
    node.name = box.title;
    node.focused = true;
    // When the box's window is not found, the rectangle stays empty and the node is still added.
    if (const Window* window = findWindow(box.window)) node.rect = window->rect;
    AccessibleNode text;
    text.id = node.id + "/text";
    text.role = AccessibleRole::label;
    text.name = box.text;
    text.rect = box.textRect;
    node.children.push_back(std::move(text));
    // An empty rectangle means there is no OK button to show, so the box then has only its text.
    if (!rectEmpty(box.okButton)) {
        AccessibleNode ok;
        ok.id = node.id + "/ok";
        ok.role = AccessibleRole::pushButton;
        ok.name = L"OK";
        ok.rect = box.okButton;
        ok.pressable = true;
        node.children.push_back(std::move(ok));
    }
    root.children.push_back(std::move(node));
}

}  // namespace

// While a menu or box is open it has the focus, and the windows' parts have none: the part
// that had it gets it back when the menu or box closes.
void clearPartFocus(AccessibleNode& root) {
    // Only the direct children of frames are cleared; menu and box nodes hang from the same root
    // and must keep the focus they were given.
    for (AccessibleNode& frame : root.children) {
        if (frame.role != AccessibleRole::frame) continue;
        for (AccessibleNode& part : frame.children)
            part.focused = false;
    }
}

AccessibleNode accessibleTree(const std::wstring& applicationName) {
    AccessibleNode root;
    root.id = "application";
    root.role = AccessibleRole::application;
    root.name = applicationName;
    // Without a running device the tree is the bare application node; no windows or menus are
    // asked for.
    if (!deviceRunning()) return root;
    addFrames(root);
    addMenuBar(root);
    addOpenMenu(root);
    const std::vector<BoxOpened> boxes = openMessageBoxes();
    const std::vector<BoxOpened> dialogs = openDialogs();
    for (const BoxOpened& box : boxes)
        addBox(root, box);
    for (const BoxOpened& box : dialogs)
        addBox(root, box);
    // This comes after all nodes are added, since it works on the finished frames.
    if (deviceOpenMenu() || !boxes.empty() || !dialogs.empty()) clearPartFocus(root);
    return root;
}

// A menu item is chosen by its index and needs no rectangle; other nodes are tapped at their
// centre. For example, left 10 and right 31 give x = 20. An empty rectangle has no point to tap,
// so the press is refused.
bool pressAccessible(const AccessibleNode& node) {
    if (!node.pressable) return false;
    if (node.menuItem >= 0) return deviceChooseMenuItem(node.menuItem);
    if (rectEmpty(node.rect)) return false;
    injectTap((node.rect.left + node.rect.right) / 2, (node.rect.top + node.rect.bottom) / 2);
    return true;
}

// The result points into `root`, so the tree must outlive it. A parent is tested before its
// children, and `root` itself can be the match.
const AccessibleNode* findAccessible(const AccessibleNode& root, std::wstring_view name) {
    if (root.name == name) return &root;
    for (const AccessibleNode& child : root.children) {
        if (const AccessibleNode* found = findAccessible(child, name)) return found;
    }
    return nullptr;
}

}  // namespace platform
