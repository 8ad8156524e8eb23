// The comparison reads only a regular file of the expected size: a pipe would block, a link to a
// device could be endless, and a file of another size cannot be the same.
#include "files/file_contents.h"

#include <fstream>
#include <string>

namespace quillo {

bool fileHolds(const std::filesystem::path& file, std::string_view content) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    if (error || !std::filesystem::is_regular_file(status)) return false;
    if (std::filesystem::file_size(file, error) != content.size() || error) return false;
    std::ifstream in(file, std::ios::binary);
    std::string held(content.size(), '\0');
    if (!in.read(held.data(), static_cast<std::streamsize>(held.size()))) return false;
    return held == content && in.peek() == std::char_traits<char>::eof();
}

}  // namespace quillo
