// Whether a file of the data folder already holds a text, so that it need not be written again.
#pragma once

#include <filesystem>
#include <string_view>

namespace quillo {

// True when `file` is a regular file (not a link) of exactly `content`'s size holding exactly
// `content`. Nothing is read from any other kind of file (a folder, a pipe, a device), and never
// more than `content`'s size.
bool fileHolds(const std::filesystem::path& file, std::string_view content);

}  // namespace quillo
