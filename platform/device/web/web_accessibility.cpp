// The device's accessible tree, flattened in tree order, handed to the page as one JSON text
// (web_page.js keeps one element per node). A node is pressed by its place in the last list.
#include "platform/device/web/web_accessibility.h"

#include <cstdio>

#include "platform/device/device_record.h"
#include "text/utf8.h"

// Turns the nested tree into a list linked by parent indices, writes the list as text, and calls
// the page only when that text differs from the last one sent. The list and its text are kept
// together in the caller's `AccessibleLayer`. A press is looked up in that stored list, not in a
// fresh tree, so the index passed in must be a position in the array last handed over.
extern "C" void quilloShowAccessible(const char* json);  // web_page.js

namespace platform::web {

namespace {

const char* roleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::application:
            return "application";
        case AccessibleRole::frame:
            return "frame";
        case AccessibleRole::pushButton:
            return "button";
        case AccessibleRole::text:
            return "text";
        case AccessibleRole::label:
            return "label";
        case AccessibleRole::menuBar:
            return "menubar";
        case AccessibleRole::menu:
            return "menu";
        case AccessibleRole::menuItem:
            return "menuitem";
        case AccessibleRole::alert:
            return "alert";
        case AccessibleRole::dialog:
            return "dialog";
    }
    // Reached only by a value outside the enumerators above; with no `default`, a compiler can
    // warn when a new role lacks a case.
    return "label";
}

void appendQuoted(std::string& json, const std::wstring& text) {
    json += '"';
    for (char c : utf8::encode(text)) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += c;
        }
    }
    json += '"';
}

// Parents go in before their children: a root with children A and B, where A holds C, gives root,
// A, C, B with parents -1, 0, 1, 0.
void flatten(const AccessibleNode& node, int parent, std::vector<FlatNode>& into) {
    AccessibleNode copy = node;
    copy.children.clear();
    into.push_back({copy, parent});
    // An index, not a reference, since the recursive calls may reallocate the vector.
    const int self = static_cast<int>(into.size()) - 1;
    for (const AccessibleNode& child : node.children)
        flatten(child, self, into);
}

std::string jsonOf(const std::vector<FlatNode>& nodes) {
    std::string json = "[";
    for (const FlatNode& flat : nodes) {
        const AccessibleNode& n = flat.node;
        // Only the opening bracket is there before the first node, so the first gets no comma.
        if (json.size() > 1) json += ',';
        json += "{\"id\":\"" + n.id + "\",\"role\":\"";
        json += roleName(n.role);
        json += "\",\"name\":";
        appendQuoted(json, n.name);
        json += ",\"text\":";
        appendQuoted(json, n.text);
        json += ",\"parent\":" + std::to_string(flat.parent);
        json += ",\"rect\":[" + std::to_string(n.rect.left) + ',' + std::to_string(n.rect.top) +
                ',' + std::to_string(n.rect.right) + ',' + std::to_string(n.rect.bottom) + ']';
        // The three flags are written only when true; a missing key means false.
        json += n.pressable ? ",\"pressable\":true" : "";
        json += n.checked ? ",\"checked\":true" : "";
        json += n.focused ? ",\"focused\":true" : "";
        json += '}';
    }
    return json + "]";
}

}  // namespace

void showAccessibleTree(AccessibleLayer& shown) {
    Window* top = topApplicationWindow();
    std::vector<FlatNode> nodes;
    flatten(accessibleTree(top ? top->title : L""), -1, nodes);
    std::string json = jsonOf(nodes);
    if (json == shown.json) return;
    // List and text are replaced together, before the call, so that positions in the new text
    // already match the stored nodes.
    shown.nodes = std::move(nodes);
    shown.json = std::move(json);
    quilloShowAccessible(shown.json.c_str());
}

void pressAccessibleElement(const AccessibleLayer& shown, int index) {
    // With three nodes only 0 to 2 pass; before the first showing the list is empty and every
    // index is ignored.
    if (index < 0 || index >= static_cast<int>(shown.nodes.size())) return;
    pressAccessible(shown.nodes[static_cast<std::size_t>(index)].node);
}

}  // namespace platform::web
