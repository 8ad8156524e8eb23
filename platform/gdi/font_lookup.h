// Finding a font file through fontconfig, which is loaded (dlopen) only when a face must be
// looked up: a start whose font files all come from the cache (font_cache.h) neither maps the
// library nor reads its configuration.
#pragma once

#include <optional>
#include <string>

#include "platform/device/device_record.h"

namespace platform {

// The file fontconfig matches to `family` at the OpenType `weight`, upright. Opens the library
// at the first call of a device; nothing when it cannot be loaded (said once through the
// device's warning line) or matches no file.
std::optional<FontFile> lookUpFontFile(FontState& fonts, int weight, const std::string& family);

// Gives back fontconfig's caches (the next lookup loads them again); nothing when the library
// was never opened.
void closeFontLookup(FontState& fonts);

}  // namespace platform
