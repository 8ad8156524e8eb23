// What assistive tools see of the device: a tree made afresh from the windows, the menu bar,
// the open menu and the open boxes, each node with a stable id so that a bridge can keep one
// object per node across snapshots. Pressing a node does what a tap on it does.
#pragma once

#include <string>
#include <vector>

#include "platform/device/device.h"

namespace platform {

enum class AccessibleRole {
    application,
    frame,
    pushButton,
    text,
    label,
    menuBar,
    menu,
    menuItem,
    alert,
    dialog
};

struct AccessibleNode {
    std::string id;  // the same for the same thing in every snapshot while it exists
    AccessibleRole role = AccessibleRole::label;
    std::wstring name;
    std::wstring text;  // the content of a text node
    RECT rect{};        // on the device screen
    bool pressable = false;
    bool checked = false;
    bool focused = false;
    std::wstring keys;  // the key that does what pressing it does ("7", "Ctrl+C"); empty: none
    int menuItem = -1;  // pressing chooses this item of the open menu
    // A frame's announcement: what a screen reader is to say once, a new text each time
    // `announcementCount` grows.
    unsigned announcementCount = 0;
    std::wstring announcement;
    std::vector<AccessibleNode> children;
};

// The tree now: the application (named `applicationName`), its top-level windows with their
// painted parts (WM_GETOBJECT, kPaintedPartsObjectId), the menu bar's buttons, an open menu with
// its items, and the open message boxes and dialogs with their text and OK button.
AccessibleNode accessibleTree(const std::wstring& applicationName);

// Queues what a tap on the node does (or the choice of its menu item). False when the node
// cannot be pressed.
bool pressAccessible(const AccessibleNode& node);

// The first node, depth first, whose name is `name`; null when there is none.
const AccessibleNode* findAccessible(const AccessibleNode& root, std::wstring_view name);

}  // namespace platform
