// Reading and writing the window's state file.
#include "base/window_state_file.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "files/file_replacement.h"
#include "files/regular_file.h"
#include "text/path_text.h"

namespace quillo {

namespace {

// Room for any desktop: coordinates and sizes within a few screens of 16K pixels.
constexpr int kCoordinateLimit = 1 << 16;
// Four short lines and a comment; a larger file is not ours.
constexpr std::uintmax_t kWindowStateLimit = 4096;

struct StateKey {
    std::string_view name;
    int WindowRect::*field;
    int least;
};
constexpr StateKey kKeys[] = {
    {"x", &WindowRect::x, -kCoordinateLimit},
    {"y", &WindowRect::y, -kCoordinateLimit},
    {"width", &WindowRect::width, 1},
    {"height", &WindowRect::height, 1},
};

}  // namespace

std::optional<WindowRect> readWindowStateFile(const std::filesystem::path& file,
                                              std::string* problem) {
    OpenedFile opened = openRegularFile(file, kWindowStateLimit);
    if (opened.stream == nullptr) {
        if (problem != nullptr && opened.problem != FileProblem::missing)
            *problem =
                "the window state " + utf8::shownPathUtf8(file) + " is not read: " + opened.reason;
        return std::nullopt;
    }
    std::string content(kWindowStateLimit, '\0');
    content.resize(std::fread(content.data(), 1, content.size(), opened.stream));
    std::fclose(opened.stream);
    std::istringstream in(content);
    WindowRect place;
    bool seen[std::size(kKeys)] = {};
    std::string line;
    for (int count = 0; std::getline(in, line); ++count) {
        if (count > 64) return std::nullopt;  // no state file of ours is that long
        if (line.empty() || line[0] == ';') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) return std::nullopt;
        const std::string_view name = std::string_view(line).substr(0, equals);
        const std::string_view text = std::string_view(line).substr(equals + 1);
        bool known = false;
        for (std::size_t k = 0; k < std::size(kKeys); ++k) {
            if (kKeys[k].name != name) continue;
            int value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size() || value < kKeys[k].least ||
                value > kCoordinateLimit)
                return std::nullopt;
            place.*kKeys[k].field = value;
            seen[k] = known = true;
        }
        if (!known) return std::nullopt;
    }
    for (bool s : seen)
        if (!s) return std::nullopt;
    return place;
}

bool writeWindowStateFile(const std::filesystem::path& file, const WindowRect& place,
                          std::string& reason) {
    makeOwnersFolder(file.parent_path());
    std::string text = "; The Quillo window's inside at the last close, in desktop pixels\n";
    for (const StateKey& key : kKeys)
        text.append(key.name).append("=").append(std::to_string(place.*key.field)).append("\n");
    return replaceFile(file, text, &reason);
}

}  // namespace quillo
