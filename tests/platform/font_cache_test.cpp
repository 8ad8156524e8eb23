// The cache of font files: a start opens the file the cache names for a face when the file is as
// it was, looks the face up again when the file changed or went, ignores what is not an entry,
// and runs on silently when the cache cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_cache.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The size and modification time a cache line gives for `file`, from the test's own stat.
std::string stampFields(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return std::to_string(info.st_size) + "\t" +
           std::to_string(info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec);
}

// The header and the fontconfig settings the cache is made under.
std::string cacheHead() {
    return "font files 1\nconfig\t" + platform::fontConfigStamp() + "\n";
}

std::string entryLine(int weight, const fs::path& file) {
    return std::to_string(weight) + "\tsans-serif\t0\t" + stampFields(file) + "\t" + file.string() +
           "\n";
}

// The cache file's entries by "weight<TAB>family", each the line's remaining fields.
std::map<std::string, std::vector<std::string>> entriesOf(const fs::path& file) {
    std::map<std::string, std::vector<std::string>> entries;
    std::istringstream in(readText(file));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "font files 1");
    std::getline(in, line);
    EXPECT_EQ(line, "config\t" + platform::fontConfigStamp());
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        EXPECT_EQ(fields.size(), 6u) << line;
        if (fields.size() == 6)
            entries[fields[0] + "\t" + fields[1]] = {fields.begin() + 2, fields.end()};
    }
    return entries;
}

struct Metadata {
    ino_t inode = 0;
    std::int64_t modified = 0;
};
Metadata metadataOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return {info.st_ino, info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec};
}

class FontCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("quillo_font_cache_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        cacheFile = folder / "cache" / "quillo" / "Fonts.txt";
        // What fontconfig finds, through a cold start of a cache of its own.
        const fs::path found = folder / "found" / "Fonts.txt";
        start(found);
        regularWidth = averageWidth(FW_NORMAL);
        boldWidth = averageWidth(FW_BOLD);
        platform::deviceStop();
        const auto entries = entriesOf(found);
        ASSERT_EQ(entries.size(), 2u) << readText(found);
        regularFile = entries.at("400\tsans-serif").at(3);
        boldFile = entries.at("700\tsans-serif").at(3);
        ASSERT_NE(regularWidth, boldWidth) << "the test tells the files apart by their widths";
        planted = folder / "planted.ttf";
        fs::copy_file(boldFile, planted);
    }
    void TearDown() override {
        platform::deviceStop();
        fs::remove_all(folder);
    }

    void start(const fs::path& cache) {
        platform::DeviceOptions options;
        options.fontCacheFile = cache;
        options.warn = [this](const std::string& line) { warnings.push_back(line); };
        ASSERT_TRUE(platform::deviceStart(options));
    }
    static int averageWidth(LONG weight) {
        LOGFONTW logFont{};
        logFont.lfHeight = -100;
        logFont.lfWeight = weight;
        platform::FontFace* face = platform::fontFaceFor(logFont);
        return face ? face->averageWidth : 0;
    }
    // A cache whose regular face is the bold file's copy: a start that opens it draws the
    // regular face bold, which no lookup would give.
    void plantCache(const std::string& before = "") {
        fs::create_directories(cacheFile.parent_path());
        writeText(cacheFile, cacheHead() + before + entryLine(FW_NORMAL, planted));
    }

    fs::path folder;
    fs::path cacheFile;
    fs::path regularFile;
    fs::path boldFile;
    fs::path planted;
    int regularWidth = 0;
    int boldWidth = 0;
    std::vector<std::string> warnings;
};

TEST_F(FontCacheTest, AColdStartWritesTheFilesFoundAndAWarmStartLeavesTheCacheAlone) {
    start(cacheFile);
    EXPECT_EQ(averageWidth(FW_NORMAL), regularWidth);
    EXPECT_EQ(averageWidth(FW_BOLD), boldWidth);
    platform::deviceStop();
    EXPECT_EQ(readText(cacheFile),
              cacheHead() + entryLine(FW_NORMAL, regularFile) + entryLine(FW_BOLD, boldFile));
    EXPECT_EQ(fs::status(cacheFile.parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);

    const Metadata before = metadataOf(cacheFile);
    start(cacheFile);
    EXPECT_EQ(averageWidth(FW_NORMAL), regularWidth);
    EXPECT_EQ(averageWidth(FW_BOLD), boldWidth);
    platform::deviceStop();
    const Metadata after = metadataOf(cacheFile);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.modified, before.modified);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FontCacheTest, AFileAsTheCacheNamesItIsOpenedByPath) {
    plantCache();
    const std::string cache = readText(cacheFile);
    start(cacheFile);
    EXPECT_EQ(averageWidth(FW_NORMAL), boldWidth);
    platform::deviceStop();
    EXPECT_EQ(readText(cacheFile), cache);
}

TEST_F(FontCacheTest, AFileThatChangedOrWentIsLookedUpAgain) {
    struct Case {
        const char* change;
        void (*apply)(const fs::path&);
    };
    const Case cases[] = {
        {"touched",
         [](const fs::path& file) {
             fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
         }},
        {"grown", [](const fs::path& file) { std::ofstream(file, std::ios::app) << '\0'; }},
        {"removed", [](const fs::path& file) { fs::remove(file); }},
        {"replaced by a folder",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directory(file);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(planted);
        fs::copy_file(boldFile, planted);
        plantCache();
        c.apply(planted);
        start(cacheFile);
        EXPECT_EQ(averageWidth(FW_NORMAL), regularWidth) << c.change;
        platform::deviceStop();
        EXPECT_EQ(readText(cacheFile), cacheHead() + entryLine(FW_NORMAL, regularFile)) << c.change;
    }
}

TEST_F(FontCacheTest, WhatIsNotAnEntryIsIgnored) {
    const std::string corrupt =
        "\n"
        "garbage\n"
        "400\tsans-serif\t0\t12\n"
        "x\tsans-serif\t0\t1\t1\t/p.ttf\n"
        "5000\tsans-serif\t0\t1\t1\t/p.ttf\n"
        "700\t\t0\t1\t1\t/p.ttf\n"
        "700\tsans-serif\t-1\t1\t1\t/p.ttf\n"
        "700\tsans-serif\t0\tmany\t1\t/p.ttf\n"
        "700\tsans-serif\t0\t1\t1\tp.ttf\n"
        "700\tsans-serif\t0\t1\t1\t\n";
    plantCache(corrupt);
    start(cacheFile);
    EXPECT_EQ(averageWidth(FW_NORMAL), boldWidth);  // the one entry among the lines
    EXPECT_EQ(averageWidth(FW_BOLD), boldWidth);    // looked up: no line above is its entry
    platform::deviceStop();
    EXPECT_EQ(readText(cacheFile),
              cacheHead() + entryLine(FW_NORMAL, planted) + entryLine(FW_BOLD, boldFile));

    // A file of another kind is ignored whole.
    for (const std::string& text : {std::string("font files 2\n") + entryLine(FW_NORMAL, planted),
                                    entryLine(FW_NORMAL, planted),
                                    std::string("\x7f"
                                                "ELF\0\1",
                                                6)}) {
        writeText(cacheFile, text);
        start(cacheFile);
        EXPECT_EQ(averageWidth(FW_NORMAL), regularWidth) << text;
        platform::deviceStop();
        EXPECT_EQ(readText(cacheFile), cacheHead() + entryLine(FW_NORMAL, regularFile));
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(FontCacheTest, ACacheThatCannotBeWrittenIsSilent) {
    const fs::path blocker = folder / "blocker";
    writeText(blocker, "a file where the cache's folder would be");
    start(blocker / "quillo" / "Fonts.txt");
    EXPECT_EQ(averageWidth(FW_NORMAL), regularWidth);
    platform::deviceStop();
    EXPECT_TRUE(fs::is_regular_file(blocker));
    EXPECT_TRUE(warnings.empty());
}

// A path is the line's last field, so a tab in it is kept; a line feed would break the line,
// and such a file is not kept.
TEST(FontCacheText, PathsWithATabAreKeptAndWithALineFeedLeftOut) {
    const platform::FontCacheEntries entries = {
        {{400, "sans-serif"}, {{"/fonts/a\tb.ttf", 1}, {123, 1'700'000'000'123'456'789}}},
        {{700, "sans-serif"}, {{"/fonts/a\nb.ttf", 0}, {5, 6}}},
    };
    platform::FontCacheEntries kept = entries;
    kept.erase({700, "sans-serif"});
    EXPECT_EQ(platform::parseFontCache(platform::fontCacheText(entries)), kept);
}

// A cache that is no regular file or larger than any cache of a few faces is not read, and
// said in a line; the run then asks fontconfig.
TEST(FontCacheFile, APipeALinkToADeviceOrAHugeFileIsNotRead) {
    const fs::path folder =
        fs::temp_directory_path() / ("quillo_font_cache_file_" + std::to_string(getpid()));
    const fs::path file = folder / "Fonts.txt";
    const struct {
        const char* name;
        void (*make)(const fs::path&);
        const char* reason;
    } cases[] = {
        {"pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "it is not a regular file"},
        {"sparse 1 GiB",
         [](const fs::path& f) {
             std::ofstream{f}.close();
             fs::resize_file(f, std::uintmax_t{1} << 30);
         },
         "it is larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(file);
        std::string problem;
        EXPECT_TRUE(platform::readFontCache(file, &problem).empty());
        EXPECT_EQ(problem, "the font cache " + file.string() + " is not read: " + c.reason);
    }
    fs::remove_all(folder);
}

}  // namespace
