// Resources: the strings, icons, menu bars and dialog templates the program registers, and
// LoadStringW, LoadIconW, FindResourceW and LoadResource over them. Every instance handle
// names the one set of resources.
#include <cwchar>
#include <map>

#include "platform/device/device_record.h"
#include "platform/user/resources.h"

namespace platform {

namespace {}  // namespace

// Registering an id again replaces the earlier entry; the three functions below do the same.
void registerString(UINT id, std::wstring text) {
    device().resources.strings[id] = std::move(text);
}
void registerIcon(UINT id, std::vector<IconImage> images) {
    device().resources.icons[id] = std::move(images);
}
void registerMenuBar(UINT id, MenuBarResource menuBar) {
    device().resources.menuBars[id] = std::move(menuBar);
}
void registerDialog(UINT id, std::vector<std::byte> dialogTemplate) {
    device().resources.dialogs[id] = std::move(dialogTemplate);
}

// Gives a pointer to the registered entry itself, not a copy, or null for an unknown id.
const std::vector<IconImage>* iconImages(UINT id) {
    auto found = device().resources.icons.find(id);
    return found == device().resources.icons.end() ? nullptr : &found->second;
}

// Searches the handles by value, since they are stored by resource id; a handle LoadIconW did not
// hand out finds nothing.
const std::vector<IconImage>* iconImagesOf(HICON icon) {
    if (!icon) return nullptr;
    for (const auto& [id, handle] : device().resources.iconHandles)
        if (handle == icon) return iconImages(id);
    return nullptr;
}

const MenuBarResource* menuBarResource(UINT id) {
    auto found = device().resources.menuBars.find(id);
    return found == device().resources.menuBars.end() ? nullptr : &found->second;
}

}  // namespace platform

using namespace platform;

// An integer resource travels in the pointer value itself, so MAKEINTRESOURCE(101) gives 101. A
// name that is real text gives 0.
static UINT resourceId(LPCWSTR name) {
    return IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

// Returns the characters copied, without the terminator. A text of 10 characters with bufferMax 6
// is cut to 5, ended at buffer[5], and gives 5. On a 0 result the buffer is left untouched.
int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferMax) {
    auto found = device().resources.strings.find(id);
    if (found == device().resources.strings.end() || !buffer || bufferMax <= 0) return 0;
    std::size_t length = std::min<std::size_t>(found->second.size(), bufferMax - 1);
    std::wmemcpy(buffer, found->second.data(), length);
    buffer[length] = L'\0';
    return static_cast<int>(length);
}

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
    UINT id = resourceId(name);
    // Checked first because the subscript below would add an entry for an unknown id.
    if (!iconImages(id)) return nullptr;
    HICON& handle = device().resources.iconHandles[id];
    // The first load makes the handle and later loads of the same id return it again.
    if (!handle) handle = toHandle<HICON>(newHandleValue());
    return handle;
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    if (resourceId(type) != 5) return nullptr;  // only dialog templates are looked up
    auto found = device().resources.dialogs.find(resourceId(name));
    if (found == device().resources.dialogs.end()) return nullptr;
    // Each successful call records a new handle that points at the registered bytes, which
    // LoadResource and SizeofResource then look up.
    HRSRC handle = toHandle<HRSRC>(newHandleValue());
    device().resources.found[handleValue(handle)] = FoundResource{&found->second};
    return handle;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    auto found = device().resources.found.find(handleValue(resource));
    if (found == device().resources.found.end()) return nullptr;
    // The result is the address of the registered template, not a copy, which is why LockResource
    // can return its argument unchanged.
    return const_cast<std::byte*>(found->second.bytes->data());
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    auto found = device().resources.found.find(handleValue(resource));
    return found == device().resources.found.end()
               ? 0
               : static_cast<DWORD>(found->second.bytes->size());
}
