// Build step of the Windows program, run on the build host: writes the resource script of
// quillo.exe from the same records the Linux build registers with the stand-in, so the two
// cannot differ. Into the folder given it writes
//   quillo.rc         strings, menu bar (as a desktop menu and the buttons' command ids), icon,
//                     About dialog and the version information
//   quillo.ico        the icon images, 32-bit with alpha: the hand-drawn 16 and 32 px art, then
//                     each PNG file given after the folder (the sizes rendered from the
//                     icon's drawing), a 256 px one kept as PNG, as Windows stores that size
//   about_dialog.bin  the About dialog's template, byte for byte the one the stand-in gets
//   resources.txt     the listing of all of it, which the Windows check compares with what
//                     its executable carries (resources/resource_listing.h)
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/build_settings.h"
#include "resources/about_settings.h"
#include "resources/app_resources.h"
#include "resources/resource_ids.h"
#include "resources/resource_listing.h"

namespace {

using Bytes = std::vector<unsigned char>;
using quillo::listing::concat;

void putWord(Bytes& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void putDword(Bytes& out, std::uint32_t value) {
    putWord(out, value & 0xFFFF);
    putWord(out, value >> 16);
}

// One icon image as Windows stores it: a BITMAPINFOHEADER of twice the height, the colour
// rows bottom up in BGRA, then the mask rows (a set bit where the pixel is transparent, for
// the renderers that ignore alpha), each padded to 32 bits.
Bytes iconImageBytes(const platform::IconImage& image) {
    const int maskRowBytes = ((image.width + 31) / 32) * 4;
    Bytes out;
    putDword(out, 40);
    putDword(out, static_cast<std::uint32_t>(image.width));
    putDword(out, static_cast<std::uint32_t>(image.height * 2));
    putWord(out, 1);   // planes
    putWord(out, 32);  // bits per pixel
    putDword(out, 0);  // no compression
    putDword(out, static_cast<std::uint32_t>(image.width * image.height * 4 +
                                             maskRowBytes * image.height));
    for (int i = 0; i < 4; ++i)
        putDword(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            putDword(out, argb);  // little-endian ARGB is B, G, R, A in memory
        }
    }
    for (int y = image.height - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(maskRowBytes), 0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb = image.pixels[static_cast<std::size_t>(y * image.width + x)];
            if ((argb >> 24) == 0) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// An image of the .ico: its size and its bytes as the file holds them (a bitmap, or a PNG).
struct IconEntry {
    int size = 0;
    Bytes bytes;
};

// The images of a PNG file; none when it cannot be read.
std::optional<platform::IconImage> readPng(const std::filesystem::path& file, Bytes& raw) {
    std::ifstream in(file, std::ios::binary);
    raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (raw.empty() || !png_image_begin_read_from_memory(&png, raw.data(), raw.size()))
        return std::nullopt;
    png.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB, the stand-in's pixels
    platform::IconImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return std::nullopt;
    return image;
}

// The .ico file: a directory of the images, then the images. A size of 256 is written 0.
Bytes iconFile(const std::vector<IconEntry>& images) {
    Bytes out;
    putWord(out, 0);
    putWord(out, 1);  // an icon
    putWord(out, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const IconEntry& image : images) {
        out.push_back(static_cast<unsigned char>(image.size & 0xFF));
        out.push_back(static_cast<unsigned char>(image.size & 0xFF));
        out.push_back(0);  // no palette
        out.push_back(0);
        putWord(out, 1);
        putWord(out, 32);
        putDword(out, static_cast<std::uint32_t>(image.bytes.size()));
        putDword(out, offset);
        offset += static_cast<std::uint32_t>(image.bytes.size());
    }
    for (const IconEntry& image : images)
        out.insert(out.end(), image.bytes.begin(), image.bytes.end());
    return out;
}

// A wide string of the script: quotes doubled, a backslash and everything beyond ASCII as a
// \x escape of its 16-bit unit (the resource compiler reads the script as ASCII).
std::string scriptText(const std::wstring& text) {
    std::string out = "L\"";
    for (const wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        char escape[16];
        if (code > 0xFFFF) {
            const std::uint32_t v = code - 0x10000;
            std::snprintf(escape, sizeof escape, "\\x%04x\\x%04x", 0xD800 + (v >> 10),
                          0xDC00 + (v & 0x3FF));
            out += escape;
        } else if (code == '"') {
            out += "\"\"";
        } else if (code >= 0x20 && code < 0x7F && code != '\\') {
            out += static_cast<char>(code);
        } else {
            std::snprintf(escape, sizeof escape, "\\x%04x", code);
            out += escape;
        }
    }
    return out + "\"";
}

// A file name for the script: the compiler reads it as a narrow string, where a backslash
// would start an escape.
std::string scriptFileName(const std::filesystem::path& file) {
    std::string quoted = "\"";
    quoted += file.generic_string();
    quoted += '"';
    return quoted;
}

bool writeFile(const std::filesystem::path& file, const void* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

bool writeFile(const std::filesystem::path& file, const std::string& text) {
    return writeFile(file, text.data(), text.size());
}

struct Script {
    std::string rc;
    std::string listing;
};

void addStrings(Script& script) {
    script.rc += "STRINGTABLE\nBEGIN\n";
    for (const quillo::StringResource& string : quillo::stringResources()) {
        script.rc += concat("    ", std::to_string(string.id), ", ", scriptText(string.text), "\n");
        script.listing += quillo::listing::stringLine(string.id, string.text);
    }
    script.rc += "END\n\n";
}

// A desktop menu text: an access key ("&") before the first letter, of the part before the
// shortcut's tab, not yet taken in its menu. The shortcut after the tab is the item's own text.
std::wstring desktopText(const std::wstring& text, std::wstring& taken) {
    std::wstring out = text;
    const std::size_t named = std::min(out.find(L'\t'), out.size());
    for (std::size_t i = 0; i < named; ++i) {
        const wchar_t letter = static_cast<wchar_t>(std::towlower(out[i]));
        if (!std::iswalpha(out[i]) || taken.find(letter) != std::wstring::npos) continue;
        taken.push_back(letter);
        out.insert(i, 1, L'&');
        break;
    }
    return out;
}

// The handheld's menu bar becomes the desktop menu of the same id: one pop-up per button,
// named as the button, holding the button's sub-menu, with access keys and shortcuts.
void addMenuBar(Script& script) {
    const platform::MenuBarResource bar = quillo::menuBarResource();
    script.rc += std::to_string(quillo::IDR_MENUBAR) + " MENU\nBEGIN\n";
    script.listing += quillo::listing::menuLine(quillo::IDR_MENUBAR);
    std::wstring barKeys;
    for (const platform::MenuBarButtonResource& button : bar.buttons) {
        const std::wstring title = desktopText(button.text, barKeys);
        script.rc += concat("    POPUP ", scriptText(title), "\n    BEGIN\n");
        script.listing += quillo::listing::popupLine(title);
        std::wstring itemKeys;
        if (button.subMenu >= 0) {
            for (const platform::MenuItemResource& item :
                 bar.subMenus[static_cast<std::size_t>(button.subMenu)]) {
                if (item.flags & MF_SEPARATOR) {
                    script.rc += "        MENUITEM SEPARATOR\n";
                    script.listing += quillo::listing::separatorLine();
                } else {
                    const std::wstring text = desktopText(item.text, itemKeys);
                    script.rc +=
                        concat("        MENUITEM ", scriptText(text), ", ", std::to_string(item.id),
                               (item.flags & MF_CHECKED) ? ", CHECKED" : "", "\n");
                    script.listing += quillo::listing::itemLine(item.id, text);
                }
            }
        }
        script.rc += "    END\n";
        script.listing += quillo::listing::endLine();
    }
    script.rc += "END\n\n";
    script.listing += quillo::listing::endLine();
    // The buttons' command ids beside the menu, as words: the count, then one id per pop-up.
    script.rc += std::to_string(quillo::IDR_MENUBAR) + " RCDATA\nBEGIN\n    " +
                 std::to_string(bar.buttons.size());
    std::vector<unsigned> ids;
    for (const platform::MenuBarButtonResource& button : bar.buttons) {
        script.rc += concat(", ", std::to_string(button.commandId));
        ids.push_back(button.commandId);
    }
    script.rc += "\nEND\n\n";
    script.listing += quillo::listing::buttonsLine(quillo::IDR_MENUBAR, ids);
}

// The program's one version, "1.0" or "1.2.3", as the four numbers of a version resource.
void versionNumbers(unsigned (&parts)[4]) {
    std::sscanf(quillo::programVersion, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
}

// What Explorer shows of the file: product, version, description, copyright and licence.
void addVersion(Script& script) {
    const std::wstring version = quillo::programVersionWide;
    const std::wstring description =
        std::wstring(quillo::aboutDescription) + L", on the screen of a pen-driven handheld";
    const std::pair<const char*, std::wstring> values[] = {
        {"CompanyName", L"The Quillo developers"},
        {"FileDescription", L"Quillo"},
        {"FileVersion", version},
        {"InternalName", L"quillo"},
        {"LegalCopyright", L"Copyright (c) 2026 The Quillo developers, MIT License"},
        {"OriginalFilename", L"quillo.exe"},
        {"ProductName", L"Quillo"},
        {"ProductVersion", version},
        {"Comments", description},
    };
    unsigned parts[4] = {};
    versionNumbers(parts);
    const std::string numbers = concat(std::to_string(parts[0]), ",", std::to_string(parts[1]), ",",
                                       std::to_string(parts[2]), ",", std::to_string(parts[3]));
    script.listing += quillo::listing::versionNumbersLine(parts);
    script.rc += concat("1 VERSIONINFO\nFILEVERSION ", numbers, "\nPRODUCTVERSION ", numbers,
                        "\nFILEFLAGSMASK 0x3F\nFILEFLAGS 0\nFILEOS 0x40004\nFILETYPE 1\n"
                        "FILESUBTYPE 0\nBEGIN\n    BLOCK \"StringFileInfo\"\n    BEGIN\n"
                        "        BLOCK \"040904B0\"\n        BEGIN\n");
    for (const auto& [name, text] : values) {
        script.rc += concat("            VALUE \"", name, "\", ", scriptText(text), "\n");
        script.listing += quillo::listing::versionLine(name, text);
    }
    script.rc +=
        "        END\n    END\n    BLOCK \"VarFileInfo\"\n    BEGIN\n"
        "        VALUE \"Translation\", 0x409, 1200\n    END\nEND\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_resource_script FOLDER [ICON.png]...\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    Script script;
    script.rc = "// Generated by write_resource_script from the resource records; do not edit.\n\n";
    addStrings(script);
    addMenuBar(script);

    const std::vector<std::byte> dialog =
        platform::buildDialogTemplate(quillo::aboutDialogTemplate());
    // Type 5 is a dialog: the template's bytes go in as they are.
    script.rc += std::to_string(quillo::IDD_ABOUTBOX) + " 5 " +
                 scriptFileName(std::filesystem::absolute(folder / "about_dialog.bin")) + "\n\n";
    script.listing +=
        quillo::listing::dialogLine(quillo::IDD_ABOUTBOX, dialog.data(), dialog.size());

    std::vector<IconEntry> images;
    for (const platform::IconImage& image : quillo::iconImages())
        images.push_back({image.width, iconImageBytes(image)});
    for (int i = 2; i < argc; ++i) {
        Bytes png;
        const auto image = readPng(argv[i], png);
        if (!image || image->width != image->height || image->width > 256) {
            std::fprintf(stderr, "write_resource_script: %s is no square PNG icon\n", argv[i]);
            return 1;
        }
        images.push_back({image->width, image->width == 256 ? png : iconImageBytes(*image)});
    }
    for (const IconEntry& image : images)
        script.listing += quillo::listing::iconLine(quillo::IDI_QUILLO, image.size, image.size,
                                                    image.bytes.data(), image.bytes.size());
    script.rc += std::to_string(quillo::IDI_QUILLO) + " ICON " +
                 scriptFileName(std::filesystem::absolute(folder / "quillo.ico")) + "\n\n";
    const Bytes ico = iconFile(images);
    addVersion(script);

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!writeFile(folder / "quillo.rc", script.rc) ||
        !writeFile(folder / "quillo.ico", ico.data(), ico.size()) ||
        !writeFile(folder / "about_dialog.bin", dialog.data(), dialog.size()) ||
        !writeFile(folder / "resources.txt", script.listing)) {
        std::fprintf(stderr, "write_resource_script: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
