// The program's resources as records: the strings, the icon images, the menu bar and the About
// dialog. The Linux build registers them with the stand-in; the Windows build carries them in a
// resource script generated from them (write_resource_script).
#pragma once

#include <vector>

#include "platform/user/dialog_template.h"
#include "platform/user/resource_records.h"

namespace quillo {

struct StringResource {
    UINT id;
    const wchar_t* text;
};

// The string table: the window title and class, the menu-bar buttons' texts.
std::vector<StringResource> stringResources();
// The icon images (32 x 32, then 16 x 16) drawn from the character art.
std::vector<platform::IconImage> iconImages();
platform::MenuBarResource menuBarResource();
platform::DialogDescription aboutDialogTemplate();

}  // namespace quillo
