// Resources: the strings, icons, menu bars and dialog templates the program registers, and
// LoadStringW, LoadIconW, FindResourceW and LoadResource over them. Every instance handle
// names the one set of resources.
#include <cwchar>
#include <map>

#include "platform/device_state.h"
#include "platform/resources.h"

namespace platform {

namespace {

// Borrows the vector held in the store's `dialogs` map. Map nodes don't move, so registering other
// dialogs leaves the pointer good; registering the same id again changes the bytes behind it.
struct FoundResource {
    const std::vector<std::byte>* bytes;
};

struct ResourceStore {
    std::map<UINT, std::wstring> strings;
    std::map<UINT, std::vector<IconImage>> icons;
    std::map<UINT, MenuBarResource> menuBars;
    std::map<UINT, std::vector<std::byte>> dialogs;
    std::map<UINT, HICON> iconHandles;
    std::map<std::uintptr_t, FoundResource> found;
};

// Built on first use, so a registration made during static initialisation already finds a store.
ResourceStore& store() {
    static ResourceStore resources;
    return resources;
}

}  // namespace

void registerString(UINT id, std::wstring text) {
    store().strings[id] = std::move(text);
}
void registerIcon(UINT id, std::vector<IconImage> images) {
    store().icons[id] = std::move(images);
}
void registerMenuBar(UINT id, MenuBarResource menuBar) {
    store().menuBars[id] = std::move(menuBar);
}
void registerDialog(UINT id, std::vector<std::byte> dialogTemplate) {
    store().dialogs[id] = std::move(dialogTemplate);
}

// The pointer leads into the store and lasts until `resetResources`; an unknown id gives null.
const std::vector<IconImage>* iconImages(UINT id) {
    auto found = store().icons.find(id);
    return found == store().icons.end() ? nullptr : &found->second;
}

const MenuBarResource* menuBarResource(UINT id) {
    auto found = store().menuBars.find(id);
    return found == store().menuBars.end() ? nullptr : &found->second;
}

// Ends every pointer handed out from the store; resource handles found earlier are then unknown to
// `LoadResource`, which gives null for them.
void resetResources() {
    store() = ResourceStore{};
}

}  // namespace platform

using namespace platform;

// A name given as a string, not an integer id, becomes 0 and so matches only what is registered
// under 0.
static UINT resourceId(LPCWSTR name) {
    return IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferMax) {
    auto found = store().strings.find(id);
    if (found == store().strings.end() || !buffer || bufferMax <= 0) return 0;
    // One place is kept for the terminator: ten characters into a buffer of 4 copy 3 and return 3.
    // The check for `bufferMax <= 0` must come first, as a negative limit would turn into a huge
    // unsigned one.
    std::size_t length = std::min<std::size_t>(found->second.size(), bufferMax - 1);
    std::wmemcpy(buffer, found->second.data(), length);
    buffer[length] = L'\0';
    return static_cast<int>(length);
}

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
    UINT id = resourceId(name);
    if (!iconImages(id)) return nullptr;
    // The first load inserts an empty handle and fills it; later loads of the same id return that
    // same handle.
    HICON& handle = store().iconHandles[id];
    if (!handle) handle = toHandle<HICON>(newHandleValue());
    return handle;
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    if (resourceId(type) != 5) return nullptr;  // only dialog templates are looked up
    auto found = store().dialogs.find(resourceId(name));
    if (found == store().dialogs.end()) return nullptr;
    // Each successful search makes a new handle, even for the same dialog, and its entry stays
    // until `resetResources`.
    HRSRC handle = toHandle<HRSRC>(newHandleValue());
    store().found[handleValue(handle)] = FoundResource{&found->second};
    return handle;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    auto found = store().found.find(handleValue(resource));
    if (found == store().found.end()) return nullptr;
    // Gives the store's own bytes, not a copy: the caller must not free them, and a write would
    // alter the registered template.
    return const_cast<std::byte*>(found->second.bytes->data());
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    auto found = store().found.find(handleValue(resource));
    return found == store().found.end() ? 0 : static_cast<DWORD>(found->second.bytes->size());
}
