// Icons in a drawing context: the image that best fits, centred in an area.
#pragma once

#include <vector>

#include "platform/device/device.h"

namespace platform {

// Draws the image of `images` that best fits `area` (client coordinates), centred, blended by
// its alpha. At the output scale the image that best fits the scaled area is resampled
// smoothly into the same place.
void drawIcon(HDC dc, const std::vector<IconImage>& images, const RECT& area);

}  // namespace platform
