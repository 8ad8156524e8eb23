// The device record: the whole state of the simulated device in one place, behind one accessor.
// Every module of platform/ keeps its part here instead of in a static of its own, so starting
// from nothing and stopping the device are one reset of the record. The records that several
// files share are in the topic headers included here; the parts below belong to one module each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/device/backend.h"
#include "platform/device/outside_close.h"
#include "platform/device/screen_state.h"
#include "platform/device/surface.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi_state.h"
#include "platform/shell/shared_look.h"
#include "platform/shell/shell_chrome.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_manager.h"

struct FT_LibraryRec_;  // FreeType's FT_Library points to one

namespace platform {

// ---- Fonts (font.cpp, font_cache.cpp, font_lookup.cpp) --------------------------------------
struct FontFile {
    std::string path;
    int index = 0;
    bool operator==(const FontFile&) const = default;
};
using FaceKey = std::tuple<LONG, LONG, int, std::string>;  // height, width, weight, family
using FileKey = std::pair<int, std::string>;               // weight, family

// What a font file was when it was found; a file that no longer matches is looked up again.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // nanoseconds since 1970
    bool operator==(const FileStamp&) const = default;
};
struct CachedFontFile {
    FontFile file;
    FileStamp stamp;
    bool operator==(const CachedFontFile&) const = default;
};
using FontCacheEntries = std::map<FileKey, CachedFontFile>;

// Owns the FreeType library and its faces, and fontconfig when a font file had to be looked up;
// giving it up also gives back fontconfig's caches.
struct FontState {
    FontState() = default;
    FontState(const FontState&) = delete;
    FontState& operator=(const FontState&) = delete;
    ~FontState();

    FT_LibraryRec_* library = nullptr;
    std::map<FileKey, FontFile> files;
    // The cache file's entries (DeviceOptions::fontCacheFile), read at the first font.
    bool cacheRead = false;
    FontCacheEntries cached;
    void* fontconfig = nullptr;  // dlopen handle, opened at the first file not in the cache
    bool fontconfigFailed = false;
    // One FreeType face per font file (path, index), shared by every size drawn from it.
    std::map<std::pair<std::string, int>, void*> fileFaces;  // FT_Face
    std::map<FaceKey, std::unique_ptr<FontFace>> faces;
    std::map<std::uintptr_t, HFONT> uiFonts;
};

// ---- Resources (resource.cpp) --------------------------------------------------------------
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

// ---- Pop-up menus (menu.cpp) ---------------------------------------------------------------
struct MenuItem {
    UINT flags;
    UINT id;
    std::wstring text;
};

struct PopupMenu {
    std::vector<MenuItem> items;
};

struct MenuTracking;  // the open menu, kept by its modal loop

struct MenuState {
    std::map<std::uintptr_t, PopupMenu> menus;
    MenuTracking* tracking = nullptr;
};

// ---- Menu bars (menubar.cpp) ---------------------------------------------------------------
struct BarButton {
    UINT commandId;
    std::wstring text;
    std::wstring name;  // the resource's text, which names its menu whatever the button shows
    HMENU subMenu;
    RECT rect;  // client coordinates
};

struct MenuBar {
    HWND window = nullptr;
    HWND parent = nullptr;
    std::vector<BarButton> buttons;
    int pressed = -1;
};

struct MenuBarState {
    std::map<std::uintptr_t, MenuBar> bars;  // by bar window
};

// ---- Message boxes and dialogs (msgbox.cpp, dialog.cpp) ------------------------------------
struct OpenMessageBox;  // kept by its modal loop
struct OpenDialog;      // kept by its modal loop

struct BoxState {
    BoxHook hook;
    std::map<std::uintptr_t, OpenMessageBox*> boxes;
};

struct DialogState {
    std::map<std::uintptr_t, OpenDialog*> dialogs;
};

// ---- Shell chrome (sip.cpp, taskbar.cpp, shell.cpp) ----------------------------------------
struct InputPanelState {
    bool up = false;
    HWND window = nullptr;
};

struct TaskbarState {
    HWND window = nullptr;
};

struct ShellState {
    std::vector<std::wstring> helpRequests;
    std::set<std::uintptr_t> openHandles;  // process and thread handles not closed yet
    DWORD lastId = 0;                      // the last process or thread id given
    HWND publishedBy = nullptr;            // the window whose single-copy endpoint is listening
    HWND remoteWindow = nullptr;           // stands for the first copy's window
    std::string remoteKey;
};

// ---- Clipboard and local memory (clipboard.cpp) ---------------------------------------------
struct LocalBlock {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size = 0;
};

struct ClipboardState {
    bool open = false;
    std::wstring ownText;   // the device's own clipboard, where the backend has none
    HLOCAL data = nullptr;  // the block set or handed out last; the clipboard's
    std::map<std::uintptr_t, LocalBlock> blocks;  // every LocalAlloc block, by address
};

// ---- The record ----------------------------------------------------------------------------
struct DeviceRecord {
    bool running = false;
    StartFailure startFailure = StartFailure::none;
    DeviceOptions options;
    int lastQuitCode = 0;
    std::unique_ptr<DeviceBackend> backend;
    WindowManager windowManager;
    MessageQueue messageQueue;
    ScreenState screen;
    GdiState gdi;
    FontState fonts;
    ResourceStore resources;
    MenuState menus;
    MenuBarState menuBars;
    BoxState boxes;
    DialogState dialogs;
    InputPanelState inputPanel;
    TaskbarState taskbar;
    ShellState shell;
    ClipboardState clipboard;
    bool highContrast = false;  // the system colours of system_colours.cpp
    // What the stand-in leaves out and has said so (not_implemented.h), each line once.
    std::set<std::string> unimplementedSaid;
};

// The one record; deviceStop replaces it with a fresh one.
DeviceRecord& device();

}  // namespace platform
