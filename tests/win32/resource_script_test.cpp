// The resources compiled into a Windows program from the generated script are the records the
// Linux build registers: what this program loads from itself, listed as the generator lists
// the records, is the generator's listing line for line.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "resources/resource_listing.h"

namespace quillo {
namespace {

// Builds one text from the strings, menu, button ids, dialog and icons held in the running
// executable's own module, and compares it with the listing file at QUILLO_RESOURCE_LISTING. The
// listing:: functions format the lines; the functions here fetch the raw resources and pass them
// on. The two texts are compared whole, so the order in which listOwnResources joins its parts
// counts as much as their content.
std::string listStrings() {
    std::string out;
    for (const int id : {IDS_APP_TITLE, IDS_APP_CLASS, IDS_CATEGORY, IDS_MENU}) {
        const wchar_t* text = nullptr;
        // With a zero capacity the call hands out the text inside the resource itself.
        const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id),
                                       reinterpret_cast<LPWSTR>(&text), 0);
        // The text inside a resource has no terminating zero, so the returned length must bound
        // the view. An id that is not found gives length 0.
        out += listing::stringLine(
            static_cast<unsigned>(id),
            std::wstring_view(text != nullptr ? text : L"", static_cast<std::size_t>(length)));
    }
    return out;
}

// Walks the menu by position, since separators have no id of their own to ask by. A popup writes
// its line, then its items by recursion, then an end line, so the nesting can be read back from
// the text.
void listMenu(HMENU menu, std::string& out) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {};
        // Set up anew for each item, because the call overwrites cch with the length of the text
        // it found.
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 255;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.hSubMenu != nullptr) {
            out += listing::popupLine(text);
            listMenu(info.hSubMenu, out);
            out += listing::endLine();
        } else if (info.fType & MFT_SEPARATOR) {
            out += listing::separatorLine();
        } else {
            out += listing::itemLine(info.wID, text);
        }
    }
}

// A view into the loaded module: nothing to free, and valid while the module stays loaded. Null
// and 0 stand for a resource that was not found.
struct Resource {
    const void* data = nullptr;
    std::size_t size = 0;
};

Resource findResource(int id, LPCWSTR type) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) return {};
    return {LockResource(LoadResource(self, found)), SizeofResource(self, found)};
}

// The icon group names each image's size and the id of the image resource that holds it.
#pragma pack(push, 2)
struct GroupIconEntry {
    // Packed to 2 bytes, an entry takes 4 + 4 + 4 + 2 = 14 bytes. Default alignment would pad it
    // to 16, and every entry after the first would be read from the wrong place.
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

std::string listIcons() {
    const Resource group = findResource(IDI_QUILLO, RT_GROUP_ICON);
    if (group.data == nullptr) return "no icon group\n";
    const auto* count = static_cast<const WORD*>(group.data) + 2;
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(count + 1);
    std::string out;
    for (WORD i = 0; i < *count; ++i) {
        const Resource image = findResource(entries[i].id, RT_ICON);
        // A size of 256 is written 0 in the byte the directory has for it.
        out += listing::iconLine(IDI_QUILLO, entries[i].width == 0 ? 256 : entries[i].width,
                                 entries[i].height == 0 ? 256 : entries[i].height, image.data,
                                 image.size);
    }
    return out;
}

// The version information as Explorer reads it, from a copy of the resource (the calls may
// write into the block they are given).
std::string listVersion() {
    const Resource resource = findResource(1, RT_VERSION);
    if (resource.data == nullptr) return "no version information\n";
    const auto* bytes = static_cast<const unsigned char*>(resource.data);
    std::vector<unsigned char> block(bytes, bytes + resource.size);
    std::string out;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) &&
        fixed != nullptr) {
        const unsigned numbers[4] = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                                     HIWORD(fixed->dwFileVersionLS),
                                     LOWORD(fixed->dwFileVersionLS)};
        out += listing::versionNumbersLine(numbers);
    }
    for (const char* name :
         {"CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
          "OriginalFilename", "ProductName", "ProductVersion", "Comments"}) {
        const std::wstring path =
            L"\\StringFileInfo\\040904B0\\" + std::wstring(name, name + std::strlen(name));
        wchar_t* text = nullptr;
        UINT length = 0;
        if (VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) &&
            text != nullptr)
            out += listing::versionLine(name, text);
    }
    return out;
}

std::string listOwnResources() {
    std::string out = listStrings();
    out += listing::menuLine(IDR_MENUBAR);
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MENUBAR));
    if (menu != nullptr) {
        listMenu(menu, out);
        DestroyMenu(menu);
    }
    out += listing::endLine();
    const Resource buttons = findResource(IDR_MENUBAR, RT_RCDATA);
    std::vector<unsigned> ids;
    const auto* words = static_cast<const WORD*>(buttons.data);
    for (std::size_t i = 1; words != nullptr && i <= words[0] && i < buttons.size / 2; ++i)
        ids.push_back(words[i]);
    out += listing::buttonsLine(IDR_MENUBAR, ids);
    const Resource dialog = findResource(IDD_ABOUTBOX, RT_DIALOG);
    out += listing::dialogLine(IDD_ABOUTBOX, dialog.data, dialog.size);
    return out + listIcons() + listVersion();
}

TEST(ResourceScript, ExecutableCarriesTheRecords) {
    // Binary mode keeps the line ends as they are in the file, so the comparison is byte for byte.
    std::ifstream in(QUILLO_RESOURCE_LISTING, std::ios::binary);
    ASSERT_TRUE(in.is_open()) << QUILLO_RESOURCE_LISTING;
    const std::string records{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(listOwnResources(), records);
}

}  // namespace
}  // namespace quillo
