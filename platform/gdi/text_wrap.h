// Wrapping a line of text to a width, as message boxes show their lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits a line after each break opportunity: after a blank, and after a run of "/" (so that
// an address such as "https://host/path/file" breaks between its parts, never in "//").
inline std::vector<std::wstring_view> breakPieces(std::wstring_view line) {
    std::vector<std::wstring_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool slashRunEnds = line[i] == L'/' && (i + 1 == line.size() || line[i + 1] != L'/');
        if (line[i] == L' ' || slashRunEnds) {
            pieces.push_back(line.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < line.size() || pieces.empty()) pieces.push_back(line.substr(start));
    return pieces;
}

// The line wrapped so that each part is at most `width` wide by measure(text): broken at
// blanks (which end the part they close and are not drawn) and after "/", and inside a word
// only when the word alone is wider than `width`.
template <typename Measure>
std::vector<std::wstring> wrapLine(std::wstring_view line, int width, Measure measure) {
    auto drawn = [](std::wstring_view text) {
        while (!text.empty() && text.back() == L' ')
            text.remove_suffix(1);
        return std::wstring(text);
    };
    std::vector<std::wstring> lines;
    std::wstring current;
    for (std::wstring_view piece : breakPieces(line)) {
        if (measure(drawn(current + std::wstring(piece))) <= width) {
            current += piece;
            continue;
        }
        if (!current.empty()) lines.push_back(drawn(current));
        current.clear();
        std::wstring rest(piece);
        while (rest.size() > 1 && measure(drawn(rest)) > width) {
            std::size_t fit = 1;
            while (fit < rest.size() && measure(drawn(rest.substr(0, fit + 1))) <= width)
                ++fit;
            lines.push_back(rest.substr(0, fit));
            rest.erase(0, fit);
        }
        current = rest;
    }
    lines.push_back(drawn(current));
    return lines;
}

}  // namespace platform
