// The records a program hands the stand-in as its resources (device.h registers them): an
// icon's images and a menu bar with its menus. Plain data, so that the program's resource
// records (resources/) and the tool that writes them as a Windows resource script need no more
// of the stand-in than these and the dialog template (dialog_template.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/winapi.h"

namespace platform {

// One image of an icon: pixels row by row, each 0xAARRGGBB (alpha 0 transparent).
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct MenuItemResource {
    UINT flags = MF_STRING;  // MF_STRING, MF_CHECKED, MF_SEPARATOR
    UINT id = 0;
    std::wstring text;
};

struct MenuBarButtonResource {
    UINT commandId = 0;
    std::wstring text;
    int subMenu = -1;  // index into MenuBarResource::subMenus, -1 for none
};

struct MenuBarResource {
    std::vector<MenuBarButtonResource> buttons;
    std::vector<std::vector<MenuItemResource>> subMenus;
};

}  // namespace platform
