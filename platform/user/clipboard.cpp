// The clipboard and the local memory its data lives in: OpenClipboard, EmptyClipboard,
// SetClipboardData, GetClipboardData, IsClipboardFormatAvailable, CloseClipboard for text
// (CF_UNICODETEXT), and LocalAlloc / LocalFree for fixed blocks, the form the handheld's
// clipboard takes. The text goes to the desktop's clipboard where the backend has one (sdl);
// otherwise the device keeps it. Every block is known by its address and size, so text is
// never read past the end of a block, and the blocks still held go with the device.
#include <algorithm>
#include <cstring>

#include "platform/device/device_record.h"
#include "platform/device/not_implemented.h"

namespace platform {

namespace {

LocalBlock* findBlock(HLOCAL memory) {
    auto& blocks = device().clipboard.blocks;
    auto found = blocks.find(reinterpret_cast<std::uintptr_t>(memory));
    return found == blocks.end() ? nullptr : &found->second;
}

// The text of a block: up to its terminator, or the whole block when it has none.
std::wstring blockText(const LocalBlock& block) {
    std::size_t count = block.size / sizeof(wchar_t);
    std::wstring text(count, L'\0');
    std::memcpy(text.data(), block.bytes.get(), count * sizeof(wchar_t));
    text.resize(std::wcslen(text.c_str()));
    return text;
}

HLOCAL blockWithText(const std::wstring& text) {
    HLOCAL block = LocalAlloc(LPTR, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(block, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return block;
}

// Gives up the block the clipboard holds.
void dropData() {
    ClipboardState& clipboard = device().clipboard;
    if (clipboard.data) LocalFree(clipboard.data);
    clipboard.data = nullptr;
}

void putText(const std::wstring& text) {
    ClipboardState& clipboard = device().clipboard;
    DeviceBackend* backend = currentBackend();
    if (!backend || !backend->putClipboardText(text)) {
        clipboard.ownText = text;
    }
}

}  // namespace

std::optional<std::wstring> deviceClipboardText() {
    if (DeviceBackend* backend = currentBackend())
        if (auto text = backend->clipboardText()) {
            if (text->empty()) return std::nullopt;
            return text;
        }
    const ClipboardState& clipboard = device().clipboard;
    if (clipboard.ownText.empty()) return std::nullopt;
    return clipboard.ownText;
}

}  // namespace platform

using namespace platform;

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    checkImplementedFlags("LocalAlloc", flags, LPTR);
    if (flags & ~LPTR) return nullptr;  // only fixed blocks
    LocalBlock block{std::make_unique<std::byte[]>(std::max<SIZE_T>(bytes, 1)), bytes};
    // make_unique value-initialises: every block starts zeroed, LMEM_ZEROINIT or not.
    HLOCAL address = block.bytes.get();
    device().clipboard.blocks[reinterpret_cast<std::uintptr_t>(address)] = std::move(block);
    return address;
}

HLOCAL LocalFree(HLOCAL memory) {
    if (!memory) return nullptr;
    if (device().clipboard.data == memory) device().clipboard.data = nullptr;
    return device().clipboard.blocks.erase(reinterpret_cast<std::uintptr_t>(memory)) ? nullptr
                                                                                     : memory;
}

BOOL OpenClipboard(HWND) {
    ClipboardState& clipboard = device().clipboard;
    if (clipboard.open) return FALSE;
    clipboard.open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& clipboard = device().clipboard;
    if (!clipboard.open) return FALSE;
    clipboard.open = false;
    dropData();
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!device().clipboard.open) return FALSE;
    dropData();
    putText(L"");
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    ClipboardState& clipboard = device().clipboard;
    const LocalBlock* block = findBlock(data);
    if (!clipboard.open || format != CF_UNICODETEXT || !block) return nullptr;
    putText(blockText(*block));
    if (clipboard.data != data) dropData();
    clipboard.data = data;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& clipboard = device().clipboard;
    if (!clipboard.open || format != CF_UNICODETEXT) return nullptr;
    std::optional<std::wstring> text = deviceClipboardText();
    if (!text) return nullptr;
    dropData();
    clipboard.data = blockWithText(*text);
    return clipboard.data;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return format == CF_UNICODETEXT && deviceClipboardText().has_value() ? TRUE : FALSE;
}
