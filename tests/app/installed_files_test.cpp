// The files installed beside the program: --help and the manual page explain every option of
// the parser, the manual page has the usual sections, the desktop entry carries the program's
// id, the icon drawing has the design of the hand-drawn art, and the metainfo gives the
// screenshot its size.
#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "base/build_settings.h"
#include "linux/options.h"
#include "resources/icon_art.h"
#include "tests/app/run_quillo.h"

namespace quillo::test {
namespace {

std::string helpOutput() {
    std::string text;
    FILE* pipe = popen((std::string("'") + QUILLO_PROGRAM + "' --help").c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    return text;
}

// The words of a roff line with the escapes of plain text undone: "\-" is "-", quoted
// arguments are one word, font changes are dropped.
std::vector<std::string> roffWords(const std::string& line) {
    std::string plain;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
            plain += '-';
            ++i;
        } else {
            plain += line[i];
        }
    }
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : plain) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else if (c != ' ' || !word.empty()) {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// An option as a text explains it: the name of its value (empty for none) and its short form
// (empty for none).
struct OptionEntry {
    std::string value;
    std::string shortName;
};

// The option entries of the manual page: the tag line after each ".TP" of OPTIONS, as the
// option's name with its value, or ".BR -x \", \" --name" for an option with a short form.
std::map<std::string, OptionEntry> manualPageOptions() {
    std::map<std::string, OptionEntry> entries;
    const auto page = lines(readFile(QUILLO_META_DIR "/quillo.1"));
    bool inOptions = false;
    for (std::size_t i = 0; i < page.size(); ++i) {
        if (page[i].rfind(".SH", 0) == 0) inOptions = page[i] == ".SH OPTIONS";
        if (!inOptions || page[i] != ".TP" || i + 1 == page.size()) continue;
        const auto words = roffWords(page[i + 1]);
        if (words.size() == 4 && words[0] == ".BR" && words[2] == ", ")
            entries[words[3]] = {"", words[1]};
        else if (words.size() >= 2 && (words[0] == ".B" || words[0] == ".BI"))
            entries[words[1]] = {words.size() > 2 ? words[2] : "", ""};
    }
    return entries;
}

// The option entries of --help: lines "  --name VALUE   text" or "  -x, --name   text".
std::map<std::string, OptionEntry> helpOptions(const std::string& help) {
    std::map<std::string, OptionEntry> entries;
    for (std::string line : lines(help)) {
        std::string shortName;
        if (line.size() > 6 && line.rfind("  -", 0) == 0 && line[3] != '-' &&
            line.compare(4, 2, ", ") == 0) {
            shortName = line.substr(2, 2);
            line = "  " + line.substr(6);
        }
        if (line.rfind("  --", 0) != 0) continue;
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        const bool hasValue = !value.empty() && line.find(name + " " + value) == 2 &&
                              std::isupper(static_cast<unsigned char>(value[0]));
        entries[name] = {hasValue ? value : "", shortName};
    }
    return entries;
}

TEST(Documentation, EveryOptionOfTheParserIsExplainedByHelpAndTheManualPage) {
    const auto help = helpOptions(helpOutput());
    const auto manual = manualPageOptions();
    for (const OptionName& option : kOptionTable) {
        const std::string name(option.name);
        ASSERT_TRUE(help.count(name)) << name << " is missing from --help";
        ASSERT_TRUE(manual.count(name)) << name << " is missing from the manual page's OPTIONS";
        EXPECT_EQ(help.at(name).value.empty(), !option.takesValue) << name << " in --help";
        EXPECT_EQ(manual.at(name).value, help.at(name).value)
            << name << ": the value is named differently";
        EXPECT_EQ(help.at(name).shortName, option.shortName) << name << " in --help";
        EXPECT_EQ(manual.at(name).shortName, option.shortName) << name << " in the manual page";
    }
    EXPECT_NE(helpOutput().find("man quillo"), std::string::npos);
}

TEST(Documentation, ManualPageHasTheUsualSectionsInOrder) {
    const std::string page = readFile(QUILLO_META_DIR "/quillo.1");
    EXPECT_NE(page.find(".TH QUILLO 1 " QUILLO_RELEASE_DATE), std::string::npos);
    EXPECT_NE(page.find(std::string("\"Quillo ") + programVersion + "\""), std::string::npos);
    std::size_t at = 0;
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES",
                                "ENVIRONMENT", "\"EXIT STATUS\"", "EXAMPLES"}) {
        const std::size_t found = page.find(std::string("\n.SH ") + section + "\n", at);
        ASSERT_NE(found, std::string::npos) << section << " missing or out of order";
        at = found;
    }
    EXPECT_EQ(page.find('@'), std::string::npos) << "a setting was left unfilled";
}

TEST(DesktopEntry, CarriesTheIdAsIconAndAsTheWindowClass) {
    const auto entry =
        lines(readFile(std::string(QUILLO_META_DIR "/") + desktopAppId + ".desktop"));
    ASSERT_FALSE(entry.empty());
    std::map<std::string, std::string> keys;
    for (const std::string& line : entry) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    EXPECT_EQ(keys["Exec"], "quillo");
    EXPECT_EQ(keys["Icon"], desktopAppId);
    EXPECT_EQ(keys["StartupWMClass"], desktopAppId);
    EXPECT_FALSE(keys["Keywords"].empty());
    const std::string metainfo =
        readFile(std::string(QUILLO_META_DIR "/") + desktopAppId + ".metainfo.xml");
    EXPECT_NE(metainfo.find(std::string("<id>") + desktopAppId + "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find(std::string(">") + desktopAppId + ".desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(metainfo.find(std::string("<release version=\"") + programVersion +
                            "\" date=\"" QUILLO_RELEASE_DATE "\""),
              std::string::npos);
}

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

RgbaImage readRgba(const std::string& file) {
    RgbaImage result;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return result;
    image.format = PNG_FORMAT_RGBA;
    result.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr)) return result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    return result;
}

// The drawing rendered at 64 px against the 32 px art, each art pixel against the middle of
// its 2 x 2 block: the same colour where the art is opaque, transparent where it is not. Only
// the rounded corners of the outline may differ.
TEST(Icon, DrawingHasTheDesignOfTheHandDrawnArt) {
    const RgbaImage image = readRgba(QUILLO_ICON_DIR "/quillo-64.png");
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    int differences = 0;
    for (int y = 0; y < kIconLargeSize; ++y) {
        for (int x = 0; x < kIconLargeSize; ++x) {
            const std::uint8_t* p = &image.rgba[((2 * y + 1) * 64 + 2 * x + 1) * 4];
            const char c = iconLargeArt[y][x];
            bool same = false;
            if (c == '.') {
                same = p[3] < 64;
            } else {
                const std::uint32_t want = iconPalette[c <= '9' ? c - '0' : c - 'A' + 10];
                same = p[3] > 192 && std::abs(p[0] - int(want >> 16 & 0xFF)) < 48 &&
                       std::abs(p[1] - int(want >> 8 & 0xFF)) < 48 &&
                       std::abs(p[2] - int(want & 0xFF)) < 48;
            }
            differences += same ? 0 : 1;
        }
    }
    EXPECT_LE(differences, 8);
}

// The metainfo names the screenshot's size; it is the size of the picture the address serves,
// resources/screenshot.png.
TEST(Metainfo, ScreenshotHasTheSizeOfThePicture) {
    const std::string metainfo =
        readFile(std::string(QUILLO_META_DIR "/") + desktopAppId + ".metainfo.xml");
    const RgbaImage picture = readRgba(QUILLO_SCREENSHOT);
    ASSERT_GT(picture.width, 0);
    const std::string size = "width=\"" + std::to_string(picture.width) + "\" height=\"" +
                             std::to_string(picture.height) + "\"";
    EXPECT_NE(metainfo.find("<image type=\"source\" " + size + ">"), std::string::npos)
        << "the metainfo's screenshot is not " << size;
}

}  // namespace
}  // namespace quillo::test
