// The page's accessible layer: the device's accessible tree mirrored as real elements over the
// canvas (buttons, texts, dialogs), so that a screen reader in the browser finds and presses
// every part and hears the results (web_page.js draws them).
#pragma once

#include <string>
#include <vector>

#include "platform/a11y/accessible_tree.h"

namespace platform::web {

// A node of the tree without its children, with the index of its parent (-1 for the root).
struct FlatNode {
    AccessibleNode node;
    int parent;
};

// What the page shows now: the nodes in tree order and their JSON text.
struct AccessibleLayer {
    std::vector<FlatNode> nodes;
    std::string json;
};

// Hands the tree as it is now to the page, when it changed since the last time.
void showAccessibleTree(AccessibleLayer& layer);
// The page's screen reader pressed element `index` of the tree last handed over.
void pressAccessibleElement(const AccessibleLayer& layer, int index);

}  // namespace platform::web
