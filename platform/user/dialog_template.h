// Builds dialog templates in the documented in-memory layout that DialogBoxIndirectParamW
// reads, so that a program can describe its dialogs as plain records.
//
// Layout (all fields little-endian, texts as 16-bit code units ending in 0):
//   DLGTEMPLATE (18 bytes: style, extended style, item count, x, y, cx, cy)
//   menu: 0x0000 | class: 0x0000 | caption text
//   when style has DS_SETFONT: point size (WORD), face name text
//   then for each item, starting on a 4-byte boundary:
//     DLGITEMTEMPLATE (18 bytes: style, extended style, x, y, cx, cy, id)
//     class: 0xFFFF + the atom of a predefined class (below) or a text
//     title: 0xFFFF + resource ordinal (an icon id for SS_ICON) or a text
//     creation data size (WORD, 0 here)
// Positions and sizes are in dialog units.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/winapi.h"

namespace platform {

// The atoms of the predefined control classes, as a template names them after 0xFFFF.
inline constexpr WORD kButtonClassAtom = 0x0080;
inline constexpr WORD kEditClassAtom = 0x0081;
inline constexpr WORD kStaticClassAtom = 0x0082;
inline constexpr WORD kListBoxClassAtom = 0x0083;
inline constexpr WORD kScrollBarClassAtom = 0x0084;
inline constexpr WORD kComboBoxClassAtom = 0x0085;

struct DialogControl {
    DWORD style = WS_CHILD | WS_VISIBLE;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0xFFFF;
    WORD classAtom = kStaticClassAtom;
    std::wstring text;    // used when resourceId is 0
    WORD resourceId = 0;  // an icon id for SS_ICON controls
};

struct DialogDescription {
    DWORD style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring caption;
    WORD pointSize = 8;
    std::wstring fontFace;
    std::vector<DialogControl> controls;
};

std::vector<std::byte> buildDialogTemplate(const DialogDescription& description);
// Reads a template back; false when it is malformed or runs past `size` bytes.
bool parseDialogTemplate(const void* data, std::size_t size, DialogDescription& description);

}  // namespace platform
