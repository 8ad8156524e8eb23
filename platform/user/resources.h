// Internal access to the resources the program registered (resource.cpp).
#pragma once

#include <vector>

#include "platform/device/device.h"

namespace platform {

const std::vector<IconImage>* iconImages(UINT id);
// The images of an icon handle LoadIconW gave; null for an unknown handle.
const std::vector<IconImage>* iconImagesOf(HICON icon);
const MenuBarResource* menuBarResource(UINT id);

}  // namespace platform
