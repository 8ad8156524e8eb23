// The program's resources as records: the icon images, the menu bar and the About dialog.
#pragma once

#include <vector>

#include "platform/device.h"
#include "platform/dialog_template.h"

namespace quillo {

// The icon images (32 x 32, then 16 x 16) drawn from the character art.
std::vector<platform::IconImage> iconImages();
platform::MenuBarResource menuBarResource();
platform::DialogDescription aboutDialogSpec();

}  // namespace quillo
