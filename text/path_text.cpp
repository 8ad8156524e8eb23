#include "text/path_text.h"

#include <optional>
#include <system_error>

#include "text/utf8.h"

namespace utf8 {

namespace {

std::filesystem::path absoluteForm(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

// The host's native form, bytes (POSIX) or UTF-16 (Windows), as valid UTF-8: decode() puts
// U+FFFD for each byte that starts no valid sequence, encode() for a surrogate without its pair.
template <typename Native>
std::string validUtf8(const Native& native) {
    if constexpr (sizeof(typename Native::value_type) == 1)
        return encode(decode(native));
    else
        return encode(native);
}

// `text` as one line of a message can carry it (see shownPath).
std::string cutToOneLine(const std::string& text) {
    constexpr std::size_t kLongest = 1024, kHead = 640, kTail = 320;
    if (text.size() <= kLongest) return text;
    const auto continues = [&](std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    std::size_t head = kHead;
    while (head > 0 && continues(head))
        --head;
    std::size_t tail = text.size() - kTail;
    while (tail < text.size() && continues(tail))
        ++tail;
    return text.substr(0, head) + "..." + text.substr(tail);
}

// The folder messages name in words, if any (nameFolderInMessages).
struct NamedFolder {
    std::filesystem::path folder;  // absolute and normal, without a trailing separator
    std::string words;
};

NamedFolder& namedFolder() {
    static NamedFolder named;
    return named;
}

// `path` (absolute and normal) within the named folder: "" for the folder itself; nothing when
// it lies outside.
std::optional<std::filesystem::path> withinNamedFolder(const std::filesystem::path& path) {
    const std::filesystem::path& folder = namedFolder().folder;
    if (folder.empty()) return std::nullopt;
    auto inPath = path.begin();
    for (const std::filesystem::path& step : folder) {
        if (inPath == path.end() || *inPath != step) return std::nullopt;
        ++inPath;
    }
    std::filesystem::path rest;
    for (; inPath != path.end(); ++inPath)
        if (!inPath->empty()) rest /= *inPath;
    return rest;
}

}  // namespace

void nameFolderInMessages(const std::filesystem::path& folder, const std::string& words) {
    if (folder.empty()) {
        namedFolder() = NamedFolder{};
        return;
    }
    std::filesystem::path named = absoluteForm(folder);
    // A trailing separator would be a last, empty step that no path in the folder has.
    if (named.filename().empty() && named != named.root_path()) named = named.parent_path();
    namedFolder() = NamedFolder{named, words};
}

std::wstring shownPath(const std::filesystem::path& path) {
    return decode(shownPathUtf8(path));
}

std::string shownPathUtf8(const std::filesystem::path& path) {
    const std::filesystem::path absolute = absoluteForm(path);
    if (const auto rest = withinNamedFolder(absolute)) {
        const std::string& words = namedFolder().words;
        if (rest->empty()) return words;
        return cutToOneLine(validUtf8(rest->native()) + " in " + words);
    }
    return cutToOneLine(validUtf8(absolute.native()));
}

}  // namespace utf8
