// Reading and writing the cache of font files (see font_cache.h).
#include "platform/gdi/font_cache.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "files/file_contents.h"
#include "files/file_replacement.h"
#include "files/regular_file.h"

namespace platform {

namespace {

// parseFontCache compares the whole first line with this, so a file with any other header yields
// no entries. A change to the line layout needs a new header, or old files would be read under the
// new rules.
constexpr std::string_view kHeader = "font files 1";
// The second line: the fontconfig settings the entries were found under.
constexpr char kConfigPrefix[] = "config\t";
// Weight, family, face index, file size and modification time, in the order fontCacheText writes
// them.
constexpr std::size_t kFieldsBeforePath = 5;
// No cache of a few faces comes near this; a larger file is not ours and is not read.
constexpr std::uintmax_t kLargestCache = 64 * 1024;
constexpr int kLightestWeight = 1;
constexpr int kBoldestWeight = 1000;

// Accepts the text only when the number takes up all of it: "12" passes, while "12x", an empty
// field and a number too large for the type fail. `value` may already have been changed when this
// returns false, as "12x" stores 12 first.
template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The line's five leading fields and the path after them; nothing when it has fewer.
std::optional<std::vector<std::string_view>> splitEntry(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t field = 0; field < kFieldsBeforePath; ++field) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) return std::nullopt;
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    // Everything after the fifth tab is the path, so a path may itself contain tabs.
    fields.push_back(line.substr(start));
    return fields;
}

// Turns a line such as "400, sans-serif, 0, 1000, 5, /a.ttf", with tabs in place of the commas,
// into the key (400, sans-serif) and a file with index 0, size 1000 and time 5. One bad field
// rejects the whole line, and a relative path counts as bad.
std::optional<std::pair<FileKey, CachedFontFile>> parseEntry(std::string_view line) {
    const auto fields = splitEntry(line);
    if (!fields) return std::nullopt;
    FileKey key;
    CachedFontFile cached;
    const std::string_view path = (*fields)[5];
    if (!parseNumber((*fields)[0], key.first) || key.first < kLightestWeight ||
        key.first > kBoldestWeight || (*fields)[1].empty() ||
        !parseNumber((*fields)[2], cached.file.index) || cached.file.index < 0 ||
        !parseNumber((*fields)[3], cached.stamp.size) ||
        !parseNumber((*fields)[4], cached.stamp.modified) || path.empty() || path[0] != '/')
        return std::nullopt;
    // The fields are views into the caller's text; these assignments copy them, so the entry
    // outlives that text.
    key.second = (*fields)[1];
    cached.file.path = path;
    return std::make_pair(std::move(key), std::move(cached));
}

// A family or path that would break its line is not kept: that face is looked up every run.
bool writable(const FileKey& key, const CachedFontFile& cached) {
    // A tab is refused in the family, where it would shift the fields after it, but not in the
    // path, which is the last field. The other conditions match what parseEntry demands, so such
    // an entry would not be read back anyway.
    return !key.second.empty() && key.second.find_first_of("\t\n") == std::string::npos &&
           cached.file.path.starts_with('/') && cached.file.path.find('\n') == std::string::npos;
}

}  // namespace

// Size and modification time together tell whether a file is still the one that was cached. The
// time is one count of nanoseconds: 2 seconds and 5 nanoseconds give 2000000005. A link is
// followed to its target, and anything but a regular file has no stamp, so it never matches a
// cached one.
std::optional<FileStamp> fileStampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    return FileStamp{static_cast<std::uintmax_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * kNanosecondsPerSecond +
                         info.st_mtim.tv_nsec};
}

FontCacheEntries parseFontCache(std::string_view text) {
    FontCacheEntries entries;
    const std::size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos || text.substr(0, headerEnd) != kHeader) return entries;
    for (std::size_t start = headerEnd + 1; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();  // a last line cut short
        // A line that does not parse is skipped and the rest are still read. That is also how the
        // config line passes through here: it has too few tabs to be an entry. Of two lines with
        // the same key, the first is kept.
        if (auto entry = parseEntry(text.substr(start, end - start))) entries.insert(*entry);
        start = end + 1;
    }
    return entries;
}

// Writes the header and the entries only; writeFontCache adds the config line between them.
std::string fontCacheText(const FontCacheEntries& entries) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, cached] : entries) {
        if (!writable(key, cached)) continue;
        text.append(std::to_string(key.first)).append("\t").append(key.second).append("\t");
        text.append(std::to_string(cached.file.index)).append("\t");
        text.append(std::to_string(cached.stamp.size)).append("\t");
        text.append(std::to_string(cached.stamp.modified)).append("\t");
        text.append(cached.file.path).append("\n");
    }
    return text;
}

// Joins the size and time of each settings file into one string, in a fixed order. A file of 120
// bytes changed at 50 seconds and 7 nanoseconds adds "120,50.7;", and one that cannot be examined
// adds "-;". Creating, removing or changing one of these files therefore alters the string, and
// readFontCache then discards the entries.
std::string fontConfigStamp() {
    std::vector<std::filesystem::path> files;
    const auto fromEnvironment = [](const char* name) {
        const char* value = std::getenv(name);
        // An unset variable and one holding a relative path both count as absent, shown by an
        // empty path.
        return value != nullptr && value[0] == '/' ? std::filesystem::path(value)
                                                   : std::filesystem::path();
    };
    if (auto chosen = fromEnvironment("FONTCONFIG_FILE"); !chosen.empty()) files.push_back(chosen);
    const std::filesystem::path config = fromEnvironment("XDG_CONFIG_HOME");
    const std::filesystem::path home = fromEnvironment("HOME");
    // XDG_CONFIG_HOME takes precedence, and the .config folder under HOME serves only without it.
    // With neither, no user folder is examined.
    const std::filesystem::path userFolder = !config.empty() ? config / "fontconfig"
                                             : !home.empty() ? home / ".config" / "fontconfig"
                                                             : std::filesystem::path();
    if (!userFolder.empty()) {
        files.push_back(userFolder / "fonts.conf");
        files.push_back(userFolder / "conf.d");
    }
    if (!home.empty()) files.push_back(home / ".fonts.conf");
    for (const char* system :
         {"/etc/fonts/fonts.conf", "/etc/fonts/local.conf", "/etc/fonts/conf.d"})
        files.push_back(system);
    std::string stamp;
    for (const std::filesystem::path& file : files) {
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0) {
            stamp += "-;";
            continue;
        }
        stamp.append(std::to_string(info.st_size)).append(",");
        stamp.append(std::to_string(info.st_mtim.tv_sec)).append(".");
        stamp.append(std::to_string(info.st_mtim.tv_nsec)).append(";");
    }
    return stamp;
}

// Returns no entries whenever the cache cannot be used, so callers simply look the fonts up again.
// `problem` may be null, and it is left alone when the file is merely missing, as on a first run.
FontCacheEntries readFontCache(const std::filesystem::path& file, std::string* problem) {
    if (file.empty()) return {};
    quillo::OpenedFile opened = quillo::openRegularFile(file, kLargestCache);
    if (opened.stream == nullptr) {
        if (problem != nullptr && opened.problem != quillo::FileProblem::missing)
            *problem = "the font cache " + file.string() + " is not read: " + opened.reason;
        return {};
    }
    std::string text(kLargestCache, '\0');
    // The buffer starts at the largest allowed size and shrinks to the bytes actually read.
    text.resize(std::fread(text.data(), 1, text.size(), opened.stream));
    std::fclose(opened.stream);
    // Entries found under other fontconfig settings may no longer be what fontconfig would say.
    const std::size_t headerEnd = text.find('\n');
    const std::size_t configEnd =
        headerEnd == std::string::npos ? std::string::npos : text.find('\n', headerEnd + 1);
    // The header takes 12 characters, so in a valid file headerEnd is 12 and the config line
    // starts at 13. A file without a complete second line is dropped as well. The header's own
    // text is checked later, by parseFontCache.
    if (configEnd == std::string::npos ||
        std::string_view(text).substr(headerEnd + 1, configEnd - headerEnd - 1) !=
            std::string(kConfigPrefix) + fontConfigStamp())
        return {};
    return parseFontCache(text);
}

void writeFontCache(const std::filesystem::path& file, const FontCacheEntries& entries) {
    if (file.empty()) return;
    std::string text = fontCacheText(entries);
    // fontCacheText ends its header with a newline even when there are no entries, so the find
    // succeeds and the config line becomes the second line.
    text.insert(text.find('\n') + 1, std::string(kConfigPrefix) + fontConfigStamp() + "\n");
    // A file that already holds exactly this text is not written again.
    if (quillo::fileHolds(file, text)) return;
    quillo::makeOwnersFolder(file.parent_path());
    quillo::replaceFile(file, text);
}

}  // namespace platform
