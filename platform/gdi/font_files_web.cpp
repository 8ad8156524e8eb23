// The font files of the web build: the page's program carries its faces in its own file system
// (/fonts, subsets of the DejaVu faces made by tools/build-web.sh), so a face is found by name
// from a fixed table; there is no fontconfig to ask.
#include "platform/gdi/font_lookup.h"

namespace platform {

namespace {

struct WebFontFile {
    const char* family;
    bool bold;
    const char* path;
};

constexpr WebFontFile kWebFontFiles[] = {
    {"DejaVu Sans Condensed", false, "/fonts/DejaVuSansCondensed.ttf"},
    {"DejaVu Sans Condensed", true, "/fonts/DejaVuSansCondensed-Bold.ttf"},
    {"", false, "/fonts/DejaVuSans.ttf"},
    {"", true, "/fonts/DejaVuSans-Bold.ttf"},
};

}  // namespace

// Bold from 550 on, as the device draws its two weights; any other family is the default face.
std::optional<FontFile> lookUpFontFile(FontState&, int weight, const std::string& family) {
    const bool bold = weight >= 550;
    for (const WebFontFile& file : kWebFontFiles)
        if (file.bold == bold && (family == file.family || file.family[0] == '\0'))
            return FontFile{file.path, 0};
    return std::nullopt;
}

void closeFontLookup(FontState&) {}

}  // namespace platform
