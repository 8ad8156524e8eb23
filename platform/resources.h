// Internal access to the resources the program registered (resource.cpp).
#pragma once

#include <vector>

#include "platform/device.h"

namespace platform {

const std::vector<IconImage>* iconImages(UINT id);
const MenuBarResource* menuBarResource(UINT id);

}  // namespace platform
