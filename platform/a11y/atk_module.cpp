// The accessibility module: one ATK object per node of the device's accessible tree, kept
// across snapshots by the node's id, served by the ATK bridge on the accessibility bus.
// Provides: roles, names, states (showing, enabled, focusable, focused, checkable, checked),
// children, a "click" action on what can be pressed with its key binding, the text of text and
// label nodes, extents on the desktop; the change signals of names, texts (a deletion carries
// the removed text), children and focus after each update, and a frame's announcements.
// Leaves out: editable text, selection, relations, caret movement.
#include "platform/a11y/atk_module.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

// After the platform's headers: GLib's TRUE and FALSE macros would clash with its names.
#include <atk-bridge.h>
#include <atk/atk.h>

namespace platform::sdl {

namespace {

// The node an object stands for (its own fields; its children are objects of their own).
struct NodeData {
    AccessibleNode node;
    std::string utf8Text;
    std::string utf8Keys;  // the action's key binding, as ATK gives it
    std::vector<AtkObject*> children;
};

struct Mirror {
    const AtkHost* host = nullptr;
    AtkObject* root = nullptr;
    std::map<std::string, AtkObject*> objects;  // one reference each, the root among them
};

Mirror& mirror() {
    static Mirror* state = new Mirror();  // lives for the whole process, as the bridge does
    return *state;
}

// Wide text as ATK's UTF-8 (wide characters are UCS-4 on this host).
static_assert(sizeof(wchar_t) == sizeof(gunichar));
std::string toUtf8(const std::wstring& text) {
    gchar* converted = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(text.c_str()),
                                      static_cast<glong>(text.size()), nullptr, nullptr, nullptr);
    std::string result = converted ? converted : "";
    g_free(converted);
    return result;
}

// ---- The object types ---------------------------------------------------------------------

struct DeviceAccessible {
    AtkObject parent;
    NodeData* data;
};
struct DeviceAccessibleClass {
    AtkObjectClass parentClass;
};

NodeData& dataOf(gpointer object) {
    return *reinterpret_cast<DeviceAccessible*>(object)->data;
}

void initAction(AtkActionIface* iface);
void initComponent(AtkComponentIface* iface);
void initText(AtkTextIface* iface);

G_DEFINE_TYPE_WITH_CODE(DeviceAccessible, device_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, initAction)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, initComponent))

struct DeviceTextAccessible {
    DeviceAccessible parent;
};
struct DeviceTextAccessibleClass {
    DeviceAccessibleClass parentClass;
};
G_DEFINE_TYPE_WITH_CODE(DeviceTextAccessible, device_text_accessible, device_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, initText))

void device_accessible_init(DeviceAccessible* self) {
    self->data = new NodeData();
}

void finalizeAccessible(GObject* object) {
    delete reinterpret_cast<DeviceAccessible*>(object)->data;
    G_OBJECT_CLASS(device_accessible_parent_class)->finalize(object);
}

gint childCount(AtkObject* object) {
    return static_cast<gint>(dataOf(object).children.size());
}

AtkObject* refChild(AtkObject* object, gint index) {
    const auto& children = dataOf(object).children;
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(children[static_cast<std::size_t>(index)]));
}

gint indexInParent(AtkObject* object) {
    AtkObject* parent = atk_object_get_parent(object);
    if (parent == nullptr) return -1;
    if (!G_TYPE_CHECK_INSTANCE_TYPE(parent, device_accessible_get_type())) return 0;
    const auto& siblings = dataOf(parent).children;
    for (std::size_t k = 0; k < siblings.size(); ++k) {
        if (siblings[k] == object) return static_cast<gint>(k);
    }
    return -1;
}

AtkStateSet* refStateSet(AtkObject* object) {
    AtkStateSet* states = ATK_OBJECT_CLASS(device_accessible_parent_class)->ref_state_set(object);
    const AccessibleNode& node = dataOf(object).node;
    for (AtkStateType state :
         {ATK_STATE_VISIBLE, ATK_STATE_SHOWING, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE})
        atk_state_set_add_state(states, state);
    if (node.pressable) atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    if (node.focused) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    if (node.role == AccessibleRole::menuItem) atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
    if (node.checked) atk_state_set_add_state(states, ATK_STATE_CHECKED);
    if (node.role == AccessibleRole::frame || node.role == AccessibleRole::alert ||
        node.role == AccessibleRole::dialog)
        atk_state_set_add_state(states, ATK_STATE_ACTIVE);
    return states;
}

void device_accessible_class_init(DeviceAccessibleClass* type) {
    G_OBJECT_CLASS(type)->finalize = finalizeAccessible;
    AtkObjectClass* object = ATK_OBJECT_CLASS(type);
    object->get_n_children = childCount;
    object->ref_child = refChild;
    object->get_index_in_parent = indexInParent;
    object->ref_state_set = refStateSet;
}

void device_text_accessible_init(DeviceTextAccessible*) {}
void device_text_accessible_class_init(DeviceTextAccessibleClass*) {}

// ---- Interfaces ---------------------------------------------------------------------------

gint actionCount(AtkAction* action) {
    return dataOf(action).node.pressable ? 1 : 0;
}

gboolean doAction(AtkAction* action, gint index) {
    const AccessibleNode& node = dataOf(action).node;
    if (index != 0 || !node.pressable || mirror().host == nullptr) return FALSE;
    return mirror().host->press(node) ? TRUE : FALSE;
}

const gchar* actionName(AtkAction* action, gint index) {
    return index == 0 && dataOf(action).node.pressable ? "click" : nullptr;
}

const gchar* keyBinding(AtkAction* action, gint index) {
    const NodeData& data = dataOf(action);
    if (index != 0 || !data.node.pressable || data.utf8Keys.empty()) return nullptr;
    return data.utf8Keys.c_str();
}

void initAction(AtkActionIface* iface) {
    iface->get_n_actions = actionCount;
    iface->do_action = doAction;
    iface->get_name = actionName;
    iface->get_localized_name = actionName;
    iface->get_keybinding = keyBinding;
}

void extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType) {
    const RECT shown = mirror().host ? mirror().host->onDesktop(dataOf(component).node.rect)
                                     : dataOf(component).node.rect;
    *x = shown.left;
    *y = shown.top;
    *width = shown.right - shown.left;
    *height = shown.bottom - shown.top;
}

void initComponent(AtkComponentIface* iface) {
    iface->get_extents = extents;
}

// The text as UTF-8 and the byte offset of character `index` in it (its end when past it).
std::size_t byteOffset(const std::string& text, gint index) {
    const gchar* start = text.c_str();
    const glong length = g_utf8_strlen(start, -1);
    if (index < 0 || index > length) index = static_cast<gint>(length);
    return static_cast<std::size_t>(g_utf8_offset_to_pointer(start, index) - start);
}

gchar* textBetween(AtkText* text, gint start, gint end) {
    const std::string& content = dataOf(text).utf8Text;
    const std::size_t from = byteOffset(content, start);
    const std::size_t to = byteOffset(content, end);
    return g_strndup(content.c_str() + from, to > from ? to - from : 0);
}

gint characterCount(AtkText* text) {
    return static_cast<gint>(g_utf8_strlen(dataOf(text).utf8Text.c_str(), -1));
}

gint caretOffset(AtkText* text) {
    return characterCount(text);
}

void initText(AtkTextIface* iface) {
    iface->get_text = textBetween;
    iface->get_character_count = characterCount;
    iface->get_caret_offset = caretOffset;
}

// ---- Keeping the objects in step with the tree ----------------------------------------------

AtkRole atkRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::application:
            return ATK_ROLE_APPLICATION;
        case AccessibleRole::frame:
            return ATK_ROLE_FRAME;
        case AccessibleRole::pushButton:
            return ATK_ROLE_PUSH_BUTTON;
        case AccessibleRole::text:
            return ATK_ROLE_TEXT;
        case AccessibleRole::label:
            return ATK_ROLE_LABEL;
        case AccessibleRole::menuBar:
            return ATK_ROLE_MENU_BAR;
        case AccessibleRole::menu:
            return ATK_ROLE_POPUP_MENU;
        case AccessibleRole::menuItem:
            return ATK_ROLE_MENU_ITEM;
        case AccessibleRole::alert:
            return ATK_ROLE_ALERT;
        case AccessibleRole::dialog:
            return ATK_ROLE_DIALOG;
    }
    return ATK_ROLE_UNKNOWN;
}

bool hasText(AccessibleRole role) {
    return role == AccessibleRole::text || role == AccessibleRole::label;
}

// A text node shows its content; a label whose part has no separate value shows its name.
std::string shownText(const AccessibleNode& node) {
    return toUtf8(node.role == AccessibleRole::text || !node.text.empty() ? node.text : node.name);
}

// ATK's form "mnemonic;sequence;shortcut": only the shortcut is known.
std::string keyBindingOf(const AccessibleNode& node) {
    return node.keys.empty() ? std::string() : ";;" + toUtf8(node.keys);
}

// AtkObject's "announcement" signal, which the bridge carries to screen readers as
// object:announcement. An ATK older than the one that declares it has none: the module adds
// it, before the bridge starts, so that the bridge's listener finds it.
guint announcementSignal() {
    static const guint id = [] {
        g_type_class_unref(g_type_class_ref(ATK_TYPE_OBJECT));
        if (const guint found = g_signal_lookup("announcement", ATK_TYPE_OBJECT)) return found;
        return g_signal_new("announcement", ATK_TYPE_OBJECT, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                            nullptr, G_TYPE_NONE, 1, G_TYPE_STRING);
    }();
    return id;
}

AtkObject* createObject(const AccessibleNode& node, AtkObject* parent) {
    const GType type =
        hasText(node.role) ? device_text_accessible_get_type() : device_accessible_get_type();
    AtkObject* object = ATK_OBJECT(g_object_new(type, nullptr));
    NodeData& data = dataOf(object);
    data.node = node;
    data.node.children.clear();
    data.utf8Text = shownText(node);
    data.utf8Keys = keyBindingOf(node);
    atk_object_set_role(object, atkRole(node.role));
    atk_object_set_name(object, toUtf8(node.name).c_str());
    if (parent) atk_object_set_parent(object, parent);
    return object;
}

// Brings the object's own fields to the node's, raising a signal for each change.
void updateFields(AtkObject* object, const AccessibleNode& node) {
    NodeData& data = dataOf(object);
    AccessibleNode& was = data.node;
    if (node.name != was.name) {
        was.name = node.name;
        atk_object_set_name(object, toUtf8(node.name).c_str());
    }
    const std::string text = shownText(node);
    if (hasText(node.role) && text != data.utf8Text) {
        // The bridge reads the text of a deletion while it is signalled: the old text is
        // still in place then, the new one only for the insertion.
        g_signal_emit_by_name(object, "text-changed::delete", 0, characterCount(ATK_TEXT(object)));
        data.utf8Text = text;
        g_signal_emit_by_name(object, "text-changed::insert", 0, characterCount(ATK_TEXT(object)));
    }
    was.text = node.text;
    was.keys = node.keys;
    data.utf8Keys = keyBindingOf(node);
    if (node.announcementCount != was.announcementCount) {
        was.announcementCount = node.announcementCount;
        was.announcement = node.announcement;
        if (!node.announcement.empty())
            g_signal_emit(object, announcementSignal(), 0, toUtf8(node.announcement).c_str());
    }
    was.rect = node.rect;
    was.pressable = node.pressable;
    was.menuItem = node.menuItem;
    if (node.checked != was.checked) {
        was.checked = node.checked;
        atk_object_notify_state_change(object, ATK_STATE_CHECKED, node.checked);
    }
    if (node.focused != was.focused) {
        was.focused = node.focused;
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, node.focused);
    }
}

void sync(AtkObject* object, const AccessibleNode& node, std::set<std::string>& seen);

// The object of a child node: the one kept for its id, or a new one.
AtkObject* childObject(AtkObject* parent, const AccessibleNode& node, std::set<std::string>& seen) {
    Mirror& m = mirror();
    auto found = m.objects.find(node.id);
    AtkObject* child = found != m.objects.end() ? found->second : nullptr;
    if (child == nullptr) {
        child = createObject(node, parent);
        m.objects[node.id] = child;
    }
    sync(child, node, seen);
    return child;
}

void sync(AtkObject* object, const AccessibleNode& node, std::set<std::string>& seen) {
    seen.insert(node.id);
    updateFields(object, node);
    std::vector<AtkObject*> children;
    for (const AccessibleNode& childNode : node.children)
        children.push_back(childObject(object, childNode, seen));
    std::vector<AtkObject*> old = std::move(dataOf(object).children);
    dataOf(object).children = children;
    for (std::size_t k = 0; k < old.size(); ++k) {
        if (std::find(children.begin(), children.end(), old[k]) == children.end())
            g_signal_emit_by_name(object, "children-changed::remove", static_cast<guint>(k),
                                  old[k]);
    }
    for (std::size_t k = 0; k < children.size(); ++k) {
        if (std::find(old.begin(), old.end(), children[k]) != old.end()) continue;
        g_signal_emit_by_name(object, "children-changed::add", static_cast<guint>(k), children[k]);
        // A menu or box that opens takes the focus.
        if (dataOf(children[k]).node.focused)
            atk_object_notify_state_change(children[k], ATK_STATE_FOCUSED, TRUE);
    }
}

// Objects whose node is gone: defunct to whoever still holds them, and forgotten.
void dropUnseen(const std::set<std::string>& seen) {
    Mirror& m = mirror();
    for (auto it = m.objects.begin(); it != m.objects.end();) {
        if (seen.count(it->first) != 0) {
            ++it;
            continue;
        }
        atk_object_notify_state_change(it->second, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(it->second);
        it = m.objects.erase(it);
    }
}

void update() {
    Mirror& m = mirror();
    if (m.host == nullptr || m.root == nullptr) return;
    std::set<std::string> seen;
    sync(m.root, m.host->snapshot(), seen);
    dropUnseen(seen);
}

AtkObject* rootObject() {
    return mirror().root;
}

const gchar* toolkitName() {
    return "SDL";
}

const gchar* toolkitVersion() {
    return "2";
}

bool start(const AtkHost* host, std::string* reason) {
    Mirror& m = mirror();
    m.host = host;
    const AccessibleNode tree = host->snapshot();
    m.root = createObject(tree, nullptr);
    m.objects[tree.id] = m.root;
    // The bridge asks ATK's utility class for the root; the toolkit answers for itself.
    announcementSignal();
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = rootObject;
    util->get_toolkit_name = toolkitName;
    util->get_toolkit_version = toolkitVersion;
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        if (reason) *reason = "the accessibility bridge could not reach the accessibility bus";
        m.host = nullptr;
        return false;
    }
    update();
    return true;
}

void pump() {
    // Bounded, so that a flood of requests cannot keep the device's loop from its input.
    for (int k = 0; k < 64 && g_main_context_iteration(nullptr, FALSE); ++k) {
    }
}

void wait(int fd, int timeoutMs) {
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) return;
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    std::vector<GPollFD> fds(8);
    gint timeout = -1;
    gint count = 0;
    while ((count = g_main_context_query(context, priority, &timeout, fds.data(),
                                         static_cast<gint>(fds.size()))) >
           static_cast<gint>(fds.size()))
        fds.resize(static_cast<std::size_t>(count));
    fds.resize(static_cast<std::size_t>(count));
    if (fd >= 0) fds.push_back(GPollFD{fd, G_IO_IN, 0});
    if (timeout < 0 || timeout > timeoutMs) timeout = timeoutMs;
    g_poll(fds.data(), static_cast<guint>(fds.size()), timeout);
    if (fd >= 0) fds.pop_back();
    if (g_main_context_check(context, priority, fds.data(), count))
        g_main_context_dispatch(context);
    g_main_context_release(context);
}

void stop() {
    Mirror& m = mirror();
    if (m.host == nullptr) return;
    atk_bridge_adaptor_cleanup();
    m.host = nullptr;
}

constexpr AtkModule kModule{start, update, pump, wait, stop};

}  // namespace

}  // namespace platform::sdl

extern "C" __attribute__((visibility("default"))) const platform::sdl::AtkModule*
platformAtkModule() {
    return &platform::sdl::kModule;
}
