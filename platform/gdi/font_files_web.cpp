// The font files of the web build: the page's program carries its faces in its own file system
// (/fonts, subsets of the DejaVu faces made by tools/build-web.sh), so a face is found by name
// from a fixed table; there is no fontconfig to ask. A program run by node sees the machine's
// own files instead, where the faces are the DejaVu files the Linux program draws with.
#include <filesystem>
#include <string>

#include "platform/gdi/font_lookup.h"

namespace platform {

namespace {

struct WebFontFile {
    const char* family;
    bool bold;
    const char* name;
};

constexpr WebFontFile kWebFontFiles[] = {
    {"DejaVu Sans Condensed", false, "DejaVuSansCondensed.ttf"},
    {"DejaVu Sans Condensed", true, "DejaVuSansCondensed-Bold.ttf"},
    {"", false, "DejaVuSans.ttf"},
    {"", true, "DejaVuSans-Bold.ttf"},
};

// The page's own folder first; the system's folder of the faces under node.
constexpr const char* kFontFolders[] = {"/fonts", "/usr/share/fonts/truetype/dejavu"};

std::optional<FontFile> firstPresent(const char* name) {
    for (const char* folder : kFontFolders) {
        std::string path = std::string(folder) + "/" + name;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return FontFile{std::move(path), 0};
    }
    return std::nullopt;
}

}  // namespace

// Bold from 550 on, as the device draws its two weights; any other family is the default face.
std::optional<FontFile> lookUpFontFile(FontState&, int weight, const std::string& family) {
    const bool bold = weight >= 550;
    for (const WebFontFile& file : kWebFontFiles)
        if (file.bold == bold && (family == file.family || file.family[0] == '\0'))
            return firstPresent(file.name);
    return std::nullopt;
}

void closeFontLookup(FontState&) {}

}  // namespace platform
